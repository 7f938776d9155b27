#include "components/ui/TextFieldWithLinkSupport.h"
#include "components/ui/MarkdownAttributed.h"
#include "platform/ui/RecordingUrlOpenerBackend.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using ZelmorUI::markdownAttributed;
using ZelmorUI::TextFieldWithLinkSupport;

namespace {

class TextFieldWithLinkSupportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = platform::ui::UrlOpener::backend();
        platform::ui::UrlOpener::setBackend(opener);
        TextFieldWithLinkSupport::setApplicationUrlHandler([this](const QUrl& url) {
            applicationLinks << url;
            return true;
        });
        TextFieldWithLinkSupport::setSupportLinkHandler([this](const QUrl&) {
            ++supportRequests;
            return true;
        });
    }
    void TearDown() override
    {
        platform::ui::UrlOpener::setBackend(previous);
        TextFieldWithLinkSupport::setApplicationUrlHandler({});
        TextFieldWithLinkSupport::setSupportLinkHandler({});
    }

    std::shared_ptr<platform::ui::RecordingUrlOpenerBackend> opener =
        std::make_shared<platform::ui::RecordingUrlOpenerBackend>();
    std::shared_ptr<platform::ui::UrlOpenerBackend> previous;
    QList<QUrl> applicationLinks;
    int supportRequests = 0;
};

} // namespace

TEST_F(TextFieldWithLinkSupportTest, AClickedLinkReachesTheUrlOpener)
{
    TextFieldWithLinkSupport label;
    label.setAttributedStringValue(markdownAttributed("[Privacy Policy](https://example.org/privacy_app)"));
    label.resize(label.sizeHint());
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));

    const QPoint inLink(4, label.height() / 2);
    QTest::mouseClick(&label, Qt::LeftButton, {}, inLink);
    ASSERT_EQ(opener->openedUrls.size(), 1);
    EXPECT_EQ(opener->openedUrls.front(), QUrl("https://example.org/privacy_app"));
}

TEST_F(TextFieldWithLinkSupportTest, EachKindOfLinkGoesToItsHandler)
{
    TextFieldWithLinkSupport label;
    QSignalSpy opened(&label, &TextFieldWithLinkSupport::linkOpened);

    EXPECT_TRUE(label.openLink(QUrl("https://example.org/help")));
    EXPECT_TRUE(label.openLink(QUrl("zelmor2://showPreferencePane/tracking")));
    EXPECT_TRUE(label.openLink(TextFieldWithLinkSupport::supportLinkPlaceholder()));
    EXPECT_EQ(opener->openedUrls, QList<QUrl>{QUrl("https://example.org/help")});
    EXPECT_EQ(applicationLinks, QList<QUrl>{QUrl("zelmor2://showPreferencePane/tracking")});
    EXPECT_EQ(supportRequests, 1);

    // Links a text or a code path could carry in that open nothing.
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "x-apple.systempreferences:a", "",
                             "ftp://example.org/a"}) {
        SCOPED_TRACE(link);
        EXPECT_FALSE(label.openLink(QUrl(link)));
    }
    EXPECT_EQ(opener->openedUrls.size(), 1);
    EXPECT_EQ(opened.count(), 3);
}

TEST_F(TextFieldWithLinkSupportTest, PlainTextIsShownAsWritten)
{
    TextFieldWithLinkSupport label;
    label.setStringValue("<a href=\"https://evil.example\">Ann</a> & <b>Lee</b>");
    QTextDocument shown;
    shown.setHtml(label.text());
    EXPECT_EQ(shown.toPlainText(), "<a href=\"https://evil.example\">Ann</a> & <b>Lee</b>");
}
