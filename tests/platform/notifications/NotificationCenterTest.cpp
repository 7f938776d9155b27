#include "platform/notifications/NotificationCenter.h"
#include "platform/notifications/InMemoryBackend.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <optional>
#include <thread>

using namespace platform::notifications;

namespace {

struct Answer {
    QString categoryIdentifier;
    Response response;
    QVariantMap userInfo;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend = std::make_shared<InMemoryBackend>();
        center = std::make_unique<NotificationCenter>(backend);
        center->setCategory({QStringLiteral("call"),
                             {{QStringLiteral("create"), QStringLiteral("Create")},
                              {QStringLiteral("ignore"), QStringLiteral("Ignore")}}});
        center->setResponseHandler(
            [this](const QString& category, const Response& response, const QVariantMap& userInfo) {
                answers.push_back({category, response, userInfo});
            });
    }

    // Delivers a notification of the category and returns the backend's id for it.
    quint32 deliver(const QString& category = QStringLiteral("call"), const QVariantMap& userInfo = {},
                    bool removeExisting = false)
    {
        Notification notification;
        notification.title = QStringLiteral("Title");
        notification.body = QStringLiteral("Body");
        notification.categoryIdentifier = category;
        notification.userInfo = userInfo;
        center->deliver(notification, removeExisting);
        return backend->deliveries().last().id;
    }

    std::shared_ptr<InMemoryBackend> backend;
    std::unique_ptr<NotificationCenter> center;
    std::vector<Answer> answers;
};

} // namespace

TEST_F(NotificationCenterTest, DeliversTheCategoryButtonsAndReturnsTheUserInfoWithTheAnswer)
{
    const QVariantMap userInfo{{QStringLiteral("record"), QByteArray("{\"a\":1}")},
                               {QStringLiteral("key"), QStringLiteral("us.zoom.xos")}};
    Notification notification;
    notification.title = QStringLiteral("Zoom call has ended");
    notification.body = QStringLiteral("Click here");
    notification.soundName = Notification::defaultSoundName();
    notification.categoryIdentifier = QStringLiteral("call");
    notification.userInfo = userInfo;
    std::optional<std::optional<QString>> result;
    center->deliver(notification, false, [&](const std::optional<QString>& error) { result = error; });

    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());
    ASSERT_EQ(backend->deliveries().size(), 1);
    const auto& delivery = backend->deliveries().first();
    EXPECT_EQ(delivery.notification, notification);
    EXPECT_EQ(delivery.actions, (QList<Action>{{QStringLiteral("create"), QStringLiteral("Create")},
                                               {QStringLiteral("ignore"), QStringLiteral("Ignore")}}));
    EXPECT_EQ(center->pendingCount(), 1);

    backend->invokeAction(delivery.id, QStringLiteral("create"));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].categoryIdentifier, QStringLiteral("call"));
    EXPECT_EQ(answers[0].response, Response::action(QStringLiteral("create")));
    EXPECT_EQ(answers[0].userInfo, userInfo);
    EXPECT_EQ(center->pendingCount(), 0);

    // The service closes the notification after the click: no second answer.
    backend->closeWithReason(delivery.id, CloseReason::dismissedByUser);
    backend->invokeAction(delivery.id, QStringLiteral("ignore"));
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(NotificationCenterTest, MapsWhatTheServiceReportsToAnswers)
{
    struct Case {
        const char* name;
        std::function<void(InMemoryBackend&, quint32)> report;
        std::optional<Response> expected;
    };
    const std::vector<Case> cases = {
        {"click on the notification", [](InMemoryBackend& b, quint32 id) { b.invokeDefaultAction(id); },
         Response::defaultAction()},
        {"button", [](InMemoryBackend& b, quint32 id) { b.invokeAction(id, QStringLiteral("ignore")); },
         Response::action(QStringLiteral("ignore"))},
        {"closed by the user",
         [](InMemoryBackend& b, quint32 id) { b.closeWithReason(id, CloseReason::dismissedByUser); },
         Response::dismissed()},
        {"expired", [](InMemoryBackend& b, quint32 id) { b.closeWithReason(id, CloseReason::expired); },
         std::nullopt},
        {"closed by a call",
         [](InMemoryBackend& b, quint32 id) { b.closeWithReason(id, CloseReason::closedByCall); },
         std::nullopt},
        {"closed for no given reason",
         [](InMemoryBackend& b, quint32 id) { b.closeWithReason(id, CloseReason::undefined); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        const quint32 id = deliver();
        c.report(*backend, id);
        if (c.expected) {
            ASSERT_EQ(answers.size(), 1u);
            EXPECT_EQ(answers[0].response, *c.expected);
        } else {
            EXPECT_TRUE(answers.empty());
        }
        // Whatever happened, the notification is settled and cannot be answered again.
        backend->invokeDefaultAction(id);
        EXPECT_EQ(answers.size(), c.expected ? 1u : 0u);
        EXPECT_EQ(center->pendingCount(), 0);
    }
}

TEST_F(NotificationCenterTest, IgnoresAnswersForIdsItDidNotDeliver)
{
    const quint32 id = deliver();
    backend->invokeDefaultAction(id + 100);
    backend->closeWithReason(id + 100, CloseReason::dismissedByUser);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(center->pendingCount(), 1);

    // After a change of backend the earlier ids mean nothing any more.
    auto other = std::make_shared<InMemoryBackend>();
    center->setBackend(other);
    EXPECT_EQ(center->pendingCount(), 0);
    backend->invokeDefaultAction(id);
    other->invokeDefaultAction(id);
    EXPECT_TRUE(answers.empty());
}

TEST_F(NotificationCenterTest, RemoveExistingTakesAwayOnlyTheSameCategory)
{
    const quint32 first = deliver(QStringLiteral("call"));
    const quint32 other = deliver(QStringLiteral("other"));
    const quint32 second = deliver(QStringLiteral("call"), {}, true);

    EXPECT_EQ(backend->closedIds(), QList<quint32>{first});
    EXPECT_EQ(center->pendingCount(), 2);
    backend->invokeDefaultAction(first);
    EXPECT_TRUE(answers.empty());
    backend->invokeDefaultAction(other);
    backend->invokeDefaultAction(second);
    EXPECT_EQ(answers.size(), 2u);
    // A category without registered buttons is delivered with the click alone.
    EXPECT_TRUE(backend->deliveries().at(1).actions.isEmpty());
}

TEST_F(NotificationCenterTest, FailedDeliveriesReportTheReasonAndKeepNothing)
{
    backend->setDeliveryError(QStringLiteral("service gone"));
    std::optional<QString> error;
    center->deliver(Notification{}, false, [&](const std::optional<QString>& e) { error = e; });
    EXPECT_EQ(error, QStringLiteral("service gone"));
    EXPECT_EQ(center->pendingCount(), 0);

    NotificationCenter withoutBackend(nullptr);
    error.reset();
    withoutBackend.deliver(Notification{}, false, [&](const std::optional<QString>& e) { error = e; });
    EXPECT_TRUE(error.has_value());
    std::optional<bool> granted;
    withoutBackend.requestAuthorization([&](bool g) { granted = g; });
    EXPECT_EQ(granted, false);
}

TEST_F(NotificationCenterTest, AuthorizationComesFromTheBackend)
{
    std::optional<bool> granted;
    center->requestAuthorization([&](bool g) { granted = g; });
    EXPECT_EQ(granted, true);
    backend->setAuthorizationGranted(false);
    center->requestAuthorization([&](bool g) { granted = g; });
    EXPECT_EQ(granted, false);
    EXPECT_EQ(backend->authorizationRequests(), 2);
}

TEST_F(NotificationCenterTest, CallsFromAnotherThreadRunOnTheCentersThread)
{
    std::atomic<bool> granted{false};
    std::atomic<bool> delivered{false};
    std::atomic<QThread*> authorizationThread{nullptr};
    std::atomic<QThread*> deliveryThread{nullptr};
    std::thread worker([&] {
        center->requestAuthorization([&](bool g) {
            authorizationThread = QThread::currentThread();
            granted = g;
        });
        Notification notification;
        notification.categoryIdentifier = QStringLiteral("call");
        center->deliver(notification, false, [&](const std::optional<QString>&) {
            deliveryThread = QThread::currentThread();
            delivered = true;
        });
    });
    worker.join();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return granted && delivered; }));
    EXPECT_EQ(authorizationThread.load(), center->thread());
    EXPECT_EQ(deliveryThread.load(), center->thread());
    EXPECT_EQ(backend->deliveries().size(), 1);
}
