#include "components/ui/SupportRequests.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using ZelmorUI::SupportRequestAttachment;
using ZelmorUI::SupportRequests;

TEST(SupportRequests, ARequestIsAFolderWithItsDescriptionAndAttachments)
{
    SupportRequests requests(QDir(zelmor::test::testHome()).filePath(QStringLiteral("requests")));
    const auto attachment =
        SupportRequestAttachment::text(QStringLiteral("line 1\nline 2"), QStringLiteral("PM.txt"));
    ASSERT_TRUE(attachment);
    const auto folder = requests.createRequest(QStringLiteral("Body"), QStringLiteral("Subject"),
                                               {*attachment}, QStringLiteral("thread-1"));
    ASSERT_TRUE(folder);

    QFile description(QDir(*folder).filePath(QStringLiteral("request.json")));
    ASSERT_TRUE(description.open(QIODevice::ReadOnly));
    const QJsonObject request = QJsonDocument::fromJson(description.readAll()).object();
    EXPECT_EQ(request.value(QStringLiteral("body")).toString(), QStringLiteral("Body"));
    EXPECT_EQ(request.value(QStringLiteral("subject")).toString(), QStringLiteral("Subject"));
    EXPECT_EQ(request.value(QStringLiteral("threadId")).toString(), QStringLiteral("thread-1"));
    EXPECT_EQ(request.value(QStringLiteral("attachments")).toArray(), QJsonArray{QStringLiteral("PM.txt")});
    QFile file(QDir(*folder).filePath(QStringLiteral("PM.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("line 1\nline 2"));
}

TEST(SupportRequests, AttachmentNamesCannotLeaveTheRequestsFolder)
{
    for (const char* name : {"", ".", "..", "../escape.txt", "sub/file.txt", "request.json"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SupportRequestAttachment::text(QStringLiteral("x"), QString::fromUtf8(name)));
    }
    const QString root = QDir(zelmor::test::testHome()).filePath(QStringLiteral("requests"));
    SupportRequests requests(root);
    // Built by hand past the factory: refused whole, nothing left behind.
    const QList<SupportRequestAttachment> attachments{{QStringLiteral("ok.txt"), "a"},
                                                      {QStringLiteral("../escape.txt"), "b"}};
    EXPECT_FALSE(requests.createRequest(QStringLiteral("Body"), std::nullopt, attachments, std::nullopt));
    EXPECT_FALSE(QFile::exists(QDir(zelmor::test::testHome()).filePath(QStringLiteral("escape.txt"))));
    EXPECT_TRUE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    // Two attachments of one name cannot both be kept.
    EXPECT_FALSE(requests.createRequest(std::nullopt, std::nullopt,
                                        {{QStringLiteral("a.txt"), "1"}, {QStringLiteral("a.txt"), "2"}},
                                        std::nullopt));
}

TEST(SupportRequests, AFolderThatCannotBeWrittenLeavesNothing)
{
    const QString blocked = QDir(zelmor::test::testHome()).filePath(QStringLiteral("blocked"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)); // a file where the folder should be
    file.close();
    SupportRequests requests(blocked);
    EXPECT_FALSE(requests.createRequest(QStringLiteral("Body"), std::nullopt, {}, std::nullopt));
    EXPECT_TRUE(QFileInfo(blocked).isFile());
}
