#include "platform/foundation/NotificationCenter.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <memory>
#include <thread>

using platform::Notification;
using platform::NotificationCenter;
using platform::ObserverToken;

TEST(NotificationCenter, MatchesByNameAndSender)
{
    NotificationCenter center;
    int senderA = 0, senderB = 0;
    struct Case {
        const char* observedName;
        const void* observedObject;
        const char* postedName;
        const void* postedObject;
        bool delivered;
    } cases[] = {
        {"Changed", nullptr, "Changed", nullptr, true},
        {"Changed", nullptr, "Changed", &senderA, true}, // no sender: any sender
        {"Changed", &senderA, "Changed", &senderA, true},
        {"Changed", &senderA, "Changed", &senderB, false},
        {"Changed", &senderA, "Changed", nullptr, false},
        {"Changed", nullptr, "Other", nullptr, false},
        {"", nullptr, "Other", &senderB, true}, // no name: every name
        {"", &senderB, "Other", &senderA, false},
    };
    for (const Case& c : cases) {
        int calls = 0;
        Notification received;
        const ObserverToken token = center.addObserver(QString::fromLatin1(c.observedName), c.observedObject,
                                                       std::nullopt, [&](const Notification& n) {
                                                           ++calls;
                                                           received = n;
                                                       });
        center.post(QString::fromLatin1(c.postedName), c.postedObject, {{QStringLiteral("k"), 7}});
        EXPECT_EQ(calls, c.delivered ? 1 : 0) << c.observedName << " -> " << c.postedName;
        if (c.delivered) {
            EXPECT_EQ(received.name, QString::fromLatin1(c.postedName));
            EXPECT_EQ(received.object, c.postedObject);
            EXPECT_EQ(received.userInfo.value(QStringLiteral("k")).toInt(), 7);
        }
        center.removeObserver(token);
    }
}

TEST(NotificationCenter, DeliversOnThePostingThreadOrOnTheGivenQueue)
{
    NotificationCenter center;
    std::atomic<QThread*> directThread = nullptr;
    QThread* queuedThread = nullptr;
    center.addObserver(QStringLiteral("N"), nullptr, std::nullopt,
                       [&](const Notification&) { directThread = QThread::currentThread(); });
    center.addObserver(QStringLiteral("N"), nullptr, platform::DispatchQueue::main(),
                       [&](const Notification&) { queuedThread = QThread::currentThread(); });
    QThread* poster = nullptr;
    std::thread thread([&] {
        poster = QThread::currentThread();
        center.post(QStringLiteral("N"));
    });
    thread.join();
    EXPECT_EQ(directThread.load(), poster);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return queuedThread != nullptr; }));
    EXPECT_EQ(queuedThread, QCoreApplication::instance()->thread());
}

TEST(NotificationCenter, ObserversChangedDuringAPostAreSafe)
{
    NotificationCenter center;
    ObserverToken second, third;
    int firstCalls = 0, secondCalls = 0, thirdCalls = 0, addedCalls = 0;
    center.addObserver(QStringLiteral("N"), nullptr, std::nullopt, [&](const Notification&) {
        ++firstCalls;
        // Removes a later observer and itself, and adds a new one, all mid-delivery.
        center.removeObserver(second);
        center.addObserver(QStringLiteral("N"), nullptr, std::nullopt,
                           [&](const Notification&) { ++addedCalls; });
    });
    second = center.addObserver(QStringLiteral("N"), nullptr, std::nullopt,
                                [&](const Notification&) { ++secondCalls; });
    third = center.addObserver(QStringLiteral("N"), nullptr, std::nullopt, [&](const Notification&) {
        ++thirdCalls;
        center.removeObserver(third);
    });
    center.post(QStringLiteral("N"));
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(thirdCalls, 1);
    EXPECT_EQ(addedCalls, 0); // added during the post: heard from the next one on
    center.post(QStringLiteral("N"));
    EXPECT_EQ(thirdCalls, 1);
    EXPECT_EQ(addedCalls, 1);
}

TEST(NotificationCenter, ObserverGoesAwayWithItsContext)
{
    NotificationCenter center;
    int calls = 0, queuedCalls = 0;
    auto context = std::make_unique<QObject>();
    center.addObserver(
        QStringLiteral("N"), nullptr, std::nullopt, [&](const Notification&) { ++calls; }, context.get());
    center.addObserver(
        QStringLiteral("N"), nullptr, platform::DispatchQueue::main(),
        [&](const Notification&) { ++queuedCalls; }, context.get());
    std::thread([&] { center.post(QStringLiteral("N")); }).join();
    EXPECT_EQ(calls, 1);
    // The queued delivery is on its way when the context dies: it must not arrive.
    context.reset();
    QCoreApplication::processEvents();
    center.post(QStringLiteral("N"));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(queuedCalls, 0);
}

TEST(NotificationCenter, RemovedObserverIsNotCalledAndTheDefaultCenterIsShared)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    EXPECT_EQ(&center, &NotificationCenter::defaultCenter());
    int calls = 0;
    const ObserverToken token =
        center.addObserver(QStringLiteral("N"), nullptr, std::nullopt, [&](const Notification&) { ++calls; });
    EXPECT_TRUE(token.isValid());
    center.post(QStringLiteral("N"));
    center.removeObserver(token);
    center.removeObserver(token); // twice is harmless
    center.removeObserver(ObserverToken());
    center.post(QStringLiteral("N"));
    EXPECT_EQ(calls, 1);
}
