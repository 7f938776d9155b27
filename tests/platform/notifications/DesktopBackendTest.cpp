#include "platform/notifications/DesktopBackend.h"
#include "platform/notifications/NotificationCenter.h"

#include "tests/platform/notifications/TestNotificationServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QSet>

#include <optional>

using namespace platform::notifications;
using zelmor::test::PrivateBus;
using zelmor::test::TestNotificationServer;

namespace {

struct Answer {
    QString categoryIdentifier;
    Response response;
    QVariantMap userInfo;
};

class DesktopBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start"; }

    // A center over the desktop backend, whose answers land in `answers`.
    std::unique_ptr<NotificationCenter> makeCenter()
    {
        auto center = std::make_unique<NotificationCenter>(std::make_shared<DesktopBackend>(
            bus.connect(QStringLiteral("client-%1").arg(++clients)), QStringLiteral("ZelmorTest")));
        center->setCategory({QStringLiteral("info.vantorex.test"),
                             {{QStringLiteral("create"), QStringLiteral("Create Entry")},
                              {QStringLiteral("never"), QStringLiteral("Don’t Ask Again")}}});
        center->setResponseHandler(
            [this](const QString& category, const Response& response, const QVariantMap& userInfo) {
                answers.push_back({category, response, userInfo});
            });
        return center;
    }

    // Delivers and waits for the server's id.
    static std::optional<uint> deliver(NotificationCenter& center, TestNotificationServer& server,
                                       const Notification& notification)
    {
        const int before = int(server.notifyCalls().size());
        std::optional<std::optional<QString>> result;
        center.deliver(notification, false, [&](const std::optional<QString>& error) { result = error; });
        if (!zelmor::test::waitUntil([&] { return result.has_value(); })) return std::nullopt;
        if (result->has_value() || int(server.notifyCalls().size()) != before + 1) return std::nullopt;
        return server.notifyCalls().last().id;
    }

    static Notification sampleNotification(const QVariantMap& userInfo = {})
    {
        Notification notification;
        notification.title = QStringLiteral("Zoom call has ended (12 min)");
        notification.body = QStringLiteral("Click here to record time for this call.");
        notification.categoryIdentifier = QStringLiteral("info.vantorex.test");
        notification.userInfo = userInfo;
        return notification;
    }

    PrivateBus bus;
    int clients = 0;
    std::vector<Answer> answers;
};

} // namespace

TEST_F(DesktopBackendTest, NotifyCarriesTheTextsTheButtonsAndTheSoundButNotTheUserInfo)
{
    TestNotificationServer server(bus.address());
    ASSERT_TRUE(server.start());
    auto center = makeCenter();

    Notification notification = sampleNotification({{QStringLiteral("secret"), QByteArray("call record")}});
    notification.soundName = Notification::defaultSoundName();
    ASSERT_TRUE(deliver(*center, server, notification));
    ASSERT_TRUE(deliver(*center, server, sampleNotification()));

    const auto calls = server.notifyCalls();
    ASSERT_EQ(calls.size(), 2);
    const auto& call = calls[0];
    EXPECT_EQ(call.appName, QStringLiteral("ZelmorTest"));
    EXPECT_EQ(call.replacesId, 0u);
    EXPECT_EQ(call.summary, notification.title);
    EXPECT_EQ(call.body, notification.body);
    EXPECT_EQ(call.actions, (QStringList{QStringLiteral("default"), QString(), QStringLiteral("create"),
                                         QStringLiteral("Create Entry"), QStringLiteral("never"),
                                         QStringLiteral("Don’t Ask Again")}));
    EXPECT_EQ(call.hints,
              (QVariantMap{{QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}}));
    EXPECT_EQ(call.expireTimeout, -1);
    // Without a sound of ours the service is told nothing about sound.
    EXPECT_TRUE(calls[1].hints.isEmpty());
    EXPECT_EQ(center->pendingCount(), 2);
}

TEST_F(DesktopBackendTest, AnswersComeOnlyFromTheServiceAndOnlyForOurNotifications)
{
    TestNotificationServer server(bus.address());
    ASSERT_TRUE(server.start());
    auto center = makeCenter();
    const QVariantMap userInfo{{QStringLiteral("callProperties"), QByteArray("{}")}};
    const auto first = deliver(*center, server, sampleNotification(userInfo));
    const auto second = deliver(*center, server, sampleNotification());
    ASSERT_TRUE(first && second);

    // Another client of the bus sends the service's signal: not taken.
    QDBusConnection intruder = bus.connect(QStringLiteral("intruder"));
    ASSERT_TRUE(intruder.isConnected());
    TestNotificationServer::emitActionInvokedFrom(intruder, *first, QStringLiteral("never"));
    // An id the service gave another program.
    server.emitActionInvoked(*second + 1000, QStringLiteral("create"));
    server.emitActionInvoked(*first, QStringLiteral("create"));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !answers.empty(); }));
    server.emitNotificationClosed(*first, 2);
    server.emitNotificationClosed(*second, 2);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return answers.size() >= 2; }));
    zelmor::test::waitUntil([] { return false; }, 200);

    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].categoryIdentifier, QStringLiteral("info.vantorex.test"));
    EXPECT_EQ(answers[0].response, Response::action(QStringLiteral("create")));
    EXPECT_EQ(answers[0].userInfo, userInfo);
    EXPECT_EQ(answers[1].response, Response::dismissed());
    EXPECT_EQ(center->pendingCount(), 0);
}

TEST_F(DesktopBackendTest, ClickOnTheNotificationIsTheDefaultAction)
{
    TestNotificationServer server(bus.address());
    ASSERT_TRUE(server.start());
    auto center = makeCenter();
    const auto id = deliver(*center, server, sampleNotification());
    ASSERT_TRUE(id);
    server.emitActionInvoked(*id, QStringLiteral("default"));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers[0].response, Response::defaultAction());
}

TEST_F(DesktopBackendTest, RemoveExistingClosesTheEarlierNotification)
{
    TestNotificationServer server(bus.address());
    ASSERT_TRUE(server.start());
    auto center = makeCenter();
    const auto first = deliver(*center, server, sampleNotification());
    ASSERT_TRUE(first);
    bool done = false;
    center->deliver(sampleNotification(), true, [&](const std::optional<QString>&) { done = true; });
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return done && !server.closeCalls().isEmpty(); }));
    EXPECT_EQ(server.closeCalls(), QList<uint>{*first});
    zelmor::test::waitUntil([] { return false; }, 100);
    // The closing that follows is not an answer of the user.
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(center->pendingCount(), 1);
}

TEST_F(DesktopBackendTest, PermissionNeedsAServiceThatShowsButtons)
{
    struct Case {
        const char* name;
        std::optional<QStringList> capabilities; // none: no service at all
        bool granted;
    };
    const std::vector<Case> cases = {
        {"service with buttons", QStringList{QStringLiteral("actions"), QStringLiteral("body")}, true},
        {"service without buttons", QStringList{QStringLiteral("body")}, false},
        {"no service", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TestNotificationServer> server;
        if (c.capabilities) {
            server = std::make_unique<TestNotificationServer>(bus.address(), *c.capabilities);
            ASSERT_TRUE(server->start());
        }
        auto center = makeCenter();
        std::optional<bool> granted;
        center->requestAuthorization([&](bool g) { granted = g; });
        ASSERT_TRUE(zelmor::test::waitUntil([&] { return granted.has_value(); }));
        EXPECT_EQ(*granted, c.granted);
    }
}

TEST_F(DesktopBackendTest, DeliveryWithoutAServiceFails)
{
    auto center = makeCenter();
    std::optional<std::optional<QString>> result;
    center->deliver(sampleNotification(), false,
                    [&](const std::optional<QString>& error) { result = error; });
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return result.has_value(); }, 30000));
    EXPECT_TRUE(result->has_value());
    EXPECT_EQ(center->pendingCount(), 0);
}

TEST_F(DesktopBackendTest, ARestartedServiceShowsTheWaitingNotificationsAgainUnderItsOwnIds)
{
    auto first = std::make_unique<TestNotificationServer>(bus.address());
    ASSERT_TRUE(first->start());
    auto center = makeCenter();
    const QVariantMap userInfo{{QStringLiteral("callProperties"), QByteArray("{\"a\":1}")}};
    ASSERT_TRUE(deliver(*center, *first, sampleNotification(userInfo)));
    first.reset(); // the desktop's notification daemon crashed

    TestNotificationServer second(bus.address());
    ASSERT_TRUE(second.start());
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return second.notifyCalls().size() == 1; }));
    EXPECT_EQ(second.notifyCalls()[0].summary, sampleNotification().title);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return center->pendingCount() == 1; }));

    // The new service's ids start afresh: an answer under an id it never gave is
    // nobody's, the one under its own id is the call's.
    second.emitActionInvoked(second.notifyCalls()[0].id + 1, QStringLiteral("create"));
    second.emitActionInvoked(second.notifyCalls()[0].id, QStringLiteral("create"));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !answers.empty(); }));
    zelmor::test::waitUntil([] { return false; }, 100);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].userInfo, userInfo);
    EXPECT_EQ(center->pendingCount(), 0);
}

TEST_F(DesktopBackendTest, RemovingTheWaitingNotificationsOfACategoryClosesOnlyThose)
{
    TestNotificationServer server(bus.address());
    ASSERT_TRUE(server.start());
    auto center = makeCenter();
    const auto a = deliver(*center, server, sampleNotification());
    const auto b = deliver(*center, server, sampleNotification());
    Notification other = sampleNotification();
    other.categoryIdentifier = QStringLiteral("info.vantorex.other");
    const auto c = deliver(*center, server, other);
    ASSERT_TRUE(a && b && c);

    center->removeAllDelivered(QStringLiteral("info.vantorex.test"));
    EXPECT_EQ(center->pendingCount(), 1);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return server.closeCalls().size() == 2; }));
    const QList<uint> closed = server.closeCalls();
    EXPECT_EQ(QSet<uint>(closed.begin(), closed.end()), (QSet<uint>{*a, *b}));
}
