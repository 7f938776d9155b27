#include "platform/ui/SingleInstance.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>

#include <unistd.h>

using platform::ui::InstanceMessage;
using platform::ui::SingleInstance;

namespace {

const QString kName = QStringLiteral("ZelmorTest");

// Exit status 2: this start became the running instance itself.
constexpr int kBecameInstance = 2;

} // namespace

// Arguments: the working folder, then the arguments of the start. Does what the
// application's main does with them.
ZELMOR_TEST_CHILD_MODE("instance-start", [](const QStringList& arguments) {
    SingleInstance instance(kName);
    if (instance.listen()) return kBecameInstance;
    return instance.handOver(arguments.mid(1), arguments.value(0));
});

// Takes the instance and dies without cleaning up.
ZELMOR_TEST_CHILD_MODE("instance-crash", [](const QStringList&) {
    SingleInstance instance(kName);
    if (!instance.listen()) return 1;
    ::_exit(0);
    return 0;
});

TEST(SingleInstance, ASecondStartHandsItsArgumentsOverAndLeaves)
{
    SingleInstance instance(kName);
    ASSERT_TRUE(instance.listen());
    EXPECT_EQ(zelmor::test::fileMode(QFileInfo(instance.socketPath()).absolutePath()), 0700);
    QList<InstanceMessage> received;
    QObject::connect(&instance, &SingleInstance::messageReceived,
                     [&](const InstanceMessage& message) { received.append(message); });

    const QString folder = zelmor::test::testHome() + QStringLiteral("/work dir");
    QDir().mkpath(folder);
    QProcess second;
    zelmor::test::startChild(second, QStringLiteral("instance-start"),
                             {folder, QStringLiteral("zelmor2://showTasks?id=1"),
                              QStringLiteral("backups/../Week.zelmorsbackup"),
                              QStringLiteral("file:///tmp/a%20b.zelmorsbackup")});
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !received.isEmpty(); }));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].links, QStringList{QStringLiteral("zelmor2://showTasks?id=1")});
    EXPECT_EQ(received[0].files, (QStringList{folder + QStringLiteral("/Week.zelmorsbackup"),
                                              QStringLiteral("/tmp/a b.zelmorsbackup")}));

    // A start with nothing to hand over still reaches the instance (it raises its window).
    QProcess third;
    zelmor::test::startChild(third, QStringLiteral("instance-start"), {folder});
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return third.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(third.exitCode(), 0);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[1], InstanceMessage{});
}

TEST(SingleInstance, AStartBecomesTheInstanceWhenNoneRunsAndFailsWhenTheRunningOneIsMute)
{
    const QString folder = zelmor::test::testHome();
    EXPECT_EQ(zelmor::test::runChild(QStringLiteral("instance-start"), {folder}), kBecameInstance);

    // The lock and the socket of an instance that died are no obstacle.
    EXPECT_EQ(zelmor::test::runChild(QStringLiteral("instance-crash")), 0);
    SingleInstance again(kName);
    EXPECT_TRUE(QFile::exists(again.lockFilePath()));
    EXPECT_TRUE(QFile::exists(again.socketPath()));
    EXPECT_TRUE(again.listen());
    EXPECT_TRUE(again.isListening());

    // The lock is held but nobody listens: the start gives up and says so.
    SingleInstance mute(QStringLiteral("ZelmorMute"));
    QLockFile muteLock(mute.lockFilePath());
    ASSERT_TRUE(muteLock.tryLock(0));
    QString error;
    EXPECT_FALSE(mute.send(InstanceMessage{{QStringLiteral("zelmor2://x")}, {}}, &error, 300));
    EXPECT_FALSE(error.isEmpty());
}

TEST(SingleInstance, ArgumentsBecomeLinksAndAbsoluteFiles)
{
    const QString folder = zelmor::test::testHome();
    QFile odd(folder + QStringLiteral("/a:b.zelmorsbackup"));
    ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
    odd.close();

    const struct {
        const char* argument;
        QString link;
        QString file;
    } cases[] = {
        {"zelmor2://startTimer?title=x", QStringLiteral("zelmor2://startTimer?title=x"), {}},
        {"https://example.org/a", QStringLiteral("https://example.org/a"), {}},
        {"file:///home/u/My%20Week.zelmorsbackup", {}, QStringLiteral("/home/u/My Week.zelmorsbackup")},
        {"/abs/./x.zelmorsbackup", {}, QStringLiteral("/abs/x.zelmorsbackup")},
        {"rel/x.zelmorsbackup", {}, folder + QStringLiteral("/rel/x.zelmorsbackup")},
        {"../x", {}, QDir::cleanPath(folder + QStringLiteral("/../x"))},
        {"a:b.zelmorsbackup", {}, folder + QStringLiteral("/a:b.zelmorsbackup")},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.argument);
        const InstanceMessage message =
            SingleInstance::messageFromArguments({QString::fromUtf8(testCase.argument)}, folder);
        EXPECT_EQ(message.links, testCase.link.isEmpty() ? QStringList{} : QStringList{testCase.link});
        EXPECT_EQ(message.files, testCase.file.isEmpty() ? QStringList{} : QStringList{testCase.file});
    }
    EXPECT_EQ(SingleInstance::messageFromArguments({QString()}, folder), InstanceMessage{});
}

TEST(SingleInstance, BadMessagesAreDroppedAndTheInstanceKeepsServing)
{
    SingleInstance instance(kName);
    ASSERT_TRUE(instance.listen());
    QList<InstanceMessage> received;
    QObject::connect(&instance, &SingleInstance::messageReceived,
                     [&](const InstanceMessage& message) { received.append(message); });

    const QByteArray oversized = "{\"links\": [\"" + QByteArray(SingleInstance::kMaximumMessageSize, 'a') +
                                 "\"], "
                                 "\"files\": []}\n";
    const struct {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        {"not JSON", "links=1\n"},
        {"an array", "[[], []]\n"},
        {"a missing member", "{\"links\": []}\n"},
        {"an extra member", "{\"links\": [], \"files\": [], \"run\": []}\n"},
        {"a number among the links", "{\"links\": [1], \"files\": []}\n"},
        {"a string instead of an array", "{\"links\": \"zelmor2://x\", \"files\": []}\n"},
        {"a relative file", "{\"links\": [], \"files\": [\"x.zelmorsbackup\"]}\n"},
        {"two messages", "{\"links\": [], \"files\": []}\n{\"links\": [], \"files\": []}\n"},
        {"more than 64 KiB", oversized},
        {"no end", "{\"links\": [], \"files\": []}"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        QLocalSocket peer;
        peer.connectToServer(instance.socketPath());
        ASSERT_TRUE(peer.waitForConnected(5000));
        peer.write(testCase.bytes);
        peer.flush();
        // The instance hangs up without an answer (the last case after its 2 s).
        ASSERT_TRUE(
            zelmor::test::waitUntil([&] { return peer.state() == QLocalSocket::UnconnectedState; }, 10000));
        EXPECT_TRUE(peer.readAll().isEmpty());
        EXPECT_TRUE(received.isEmpty());
    }

    const InstanceMessage good{{QStringLiteral("zelmor2://x")}, {QStringLiteral("/x.zelmorsbackup")}};
    QProcess second;
    zelmor::test::startChild(
        second, QStringLiteral("instance-start"),
        {QStringLiteral("/"), QStringLiteral("zelmor2://x"), QStringLiteral("/x.zelmorsbackup")});
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0], good);
}

TEST(SingleInstance, EncodedMessagesDecodeToThemselves)
{
    const InstanceMessage message{{QStringLiteral("zelmor2://a?b=\"c\"\n")}, {QStringLiteral("/ä/b c")}};
    const QByteArray bytes = SingleInstance::encode(message);
    ASSERT_TRUE(bytes.endsWith('\n'));
    EXPECT_EQ(bytes.count('\n'), 1);
    QString error;
    EXPECT_EQ(SingleInstance::decode(bytes.chopped(1), &error), message);
}
