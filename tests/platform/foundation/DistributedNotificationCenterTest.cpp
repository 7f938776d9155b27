#include "platform/foundation/DistributedNotificationCenter.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <unistd.h>

using platform::DistributedNotificationCenter;

namespace {

QVariantMap sampleUserInfo()
{
    return {
        {QStringLiteral("text"), QStringLiteral("Grüße")},
        {QStringLiteral("count"), 3},
        {QStringLiteral("big"), qlonglong(1) << 40},
        {QStringLiteral("flag"), true},
        {QStringLiteral("ratio"), 0.25},
        {QStringLiteral("bytes"), QByteArray("\x00\x01", 2)},
        {QStringLiteral("names"), QStringList{QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("list"), QVariantList{1, QStringLiteral("two")}},
        {QStringLiteral("nested"), QVariantMap{{QStringLiteral("inner"), QStringLiteral("x")}}},
    };
}

bool haveSessionBus()
{
    return QDBusConnection::sessionBus().isConnected();
}

} // namespace

// The second process: answers each "Ping" with a "Pong" carrying the same user info.
ZELMOR_TEST_CHILD_MODE("distributed-echo", [](const QStringList&) {
    auto& center = DistributedNotificationCenter::defaultCenter();
    QEventLoop loop;
    center.addObserver(QStringLiteral("Ping"), [&](const QString&, const QVariantMap& userInfo) {
        center.post(QStringLiteral("Pong"), userInfo);
        loop.quit();
    });
    if (!center.post(QStringLiteral("ChildReady"))) return 2;
    QTimer::singleShot(20000, &loop, [&] { loop.exit(1); });
    return loop.exec();
});

TEST(DistributedNotificationCenter, NotificationsTravelBetweenTwoProcesses)
{
    if (!haveSessionBus()) GTEST_SKIP() << "no session bus";
    auto& center = DistributedNotificationCenter::defaultCenter();
    ASSERT_TRUE(center.isAvailable());
    bool childReady = false;
    QVariantMap pong;
    bool pongOnMain = false;
    center.addObserver(QStringLiteral("ChildReady"),
                       [&](const QString&, const QVariantMap&) { childReady = true; });
    center.addObserver(QStringLiteral("Pong"), [&](const QString&, const QVariantMap& userInfo) {
        pong = userInfo;
        pongOnMain = QThread::currentThread() == QCoreApplication::instance()->thread();
    });

    QProcess child;
    zelmor::test::startChild(child, QStringLiteral("distributed-echo"));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return childReady; }, 20000));
    ASSERT_TRUE(center.post(QStringLiteral("Ping"), sampleUserInfo()));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !pong.isEmpty(); }, 20000));
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitCode(), 0);

    EXPECT_TRUE(pongOnMain);
    const QVariantMap expected = sampleUserInfo();
    EXPECT_EQ(pong.keys(), expected.keys());
    EXPECT_EQ(pong.value(QStringLiteral("text")).toString(), QStringLiteral("Grüße"));
    EXPECT_EQ(pong.value(QStringLiteral("count")).toInt(), 3);
    EXPECT_EQ(pong.value(QStringLiteral("big")).toLongLong(), qlonglong(1) << 40);
    EXPECT_EQ(pong.value(QStringLiteral("flag")).toBool(), true);
    EXPECT_EQ(pong.value(QStringLiteral("ratio")).toDouble(), 0.25);
    EXPECT_EQ(pong.value(QStringLiteral("bytes")).toByteArray(), QByteArray("\x00\x01", 2));
    EXPECT_EQ(pong.value(QStringLiteral("names")).toStringList(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    const QVariantList list = pong.value(QStringLiteral("list")).toList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).toInt(), 1);
    EXPECT_EQ(list.at(1).toString(), QStringLiteral("two"));
    EXPECT_EQ(pong.value(QStringLiteral("nested")).toMap().value(QStringLiteral("inner")).toString(),
              QStringLiteral("x"));
}

TEST(DistributedNotificationCenter, DropsOtherUsersAndMalformedSignals)
{
    if (!haveSessionBus()) GTEST_SKIP() << "no session bus";
    auto& center = DistributedNotificationCenter::defaultCenter();
    // A center that takes another user as its own: our own posts are then foreign to it.
    DistributedNotificationCenter stranger(QDBusConnection::sessionBus(), uint(::getuid()) + 1);
    int strangerCalls = 0, calls = 0;
    bool done = false;
    stranger.addObserver(QString(), [&](const QString&, const QVariantMap&) { ++strangerCalls; });
    center.addObserver(QStringLiteral("Probe"), [&](const QString&, const QVariantMap&) { ++calls; });
    center.addObserver(QStringLiteral("Done"), [&](const QString&, const QVariantMap&) { done = true; });

    // Signals on our interface with the wrong arguments are dropped, not delivered half-read.
    for (const QVariantList& arguments :
         {QVariantList{42}, QVariantList{QStringLiteral("Probe")},
          QVariantList{QStringLiteral("Probe"), QStringLiteral("not a map")}}) {
        QDBusMessage message =
            QDBusMessage::createSignal(QString::fromLatin1(DistributedNotificationCenter::objectPath),
                                       QString::fromLatin1(DistributedNotificationCenter::interfaceName),
                                       QString::fromLatin1(DistributedNotificationCenter::signalName));
        message.setArguments(arguments);
        ASSERT_TRUE(QDBusConnection::sessionBus().send(message));
    }
    ASSERT_TRUE(center.post(QStringLiteral("Probe")));
    // Signals arrive in the order they were sent: once "Done" is in, everything before has been handled.
    ASSERT_TRUE(center.post(QStringLiteral("Done")));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return done; }, 10000));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(strangerCalls, 0);
}

TEST(DistributedNotificationCenter, ValuesThatCannotTravelAreRefused)
{
    if (!haveSessionBus()) GTEST_SKIP() << "no session bus";
    auto& center = DistributedNotificationCenter::defaultCenter();
    int calls = 0;
    center.addObserver(QStringLiteral("Bad"), [&](const QString&, const QVariantMap&) { ++calls; });
    EXPECT_FALSE(
        center.post(QStringLiteral("Bad"), {{QStringLiteral("when"), QDateTime::currentDateTimeUtc()}}));
    EXPECT_FALSE(center.post(QStringLiteral("Bad"), {{QStringLiteral("deep"), QVariantList{QVariant()}}}));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST(DistributedNotificationCenter, ObserverGoesAwayByTokenOrWithItsContext)
{
    if (!haveSessionBus()) GTEST_SKIP() << "no session bus";
    auto& center = DistributedNotificationCenter::defaultCenter();
    int byToken = 0, byContext = 0, kept = 0;
    auto context = std::make_unique<QObject>();
    const auto token =
        center.addObserver(QStringLiteral("N"), [&](const QString&, const QVariantMap&) { ++byToken; });
    center.addObserver(
        QStringLiteral("N"), [&](const QString&, const QVariantMap&) { ++byContext; }, context.get());
    center.addObserver(QStringLiteral("N"), [&](const QString&, const QVariantMap&) { ++kept; });
    center.removeObserver(token);
    context.reset();
    ASSERT_TRUE(center.post(QStringLiteral("N")));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return kept == 1; }, 10000));
    EXPECT_EQ(byToken, 0);
    EXPECT_EQ(byContext, 0);
}

TEST(DistributedNotificationCenter, WithoutABusNothingHappens)
{
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/zelmor-bus"), QStringLiteral("none"));
    ASSERT_FALSE(none.isConnected());
    DistributedNotificationCenter center(none);
    EXPECT_FALSE(center.isAvailable());
    EXPECT_FALSE(center.post(QStringLiteral("N"), {{QStringLiteral("k"), 1}}));
    EXPECT_FALSE(
        center.addObserver(QStringLiteral("N"), [](const QString&, const QVariantMap&) {}).isValid());
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}
