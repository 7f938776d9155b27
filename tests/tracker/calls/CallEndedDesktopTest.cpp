#include "CallDetectorTestSupport.h"

#include "platform/notifications/DesktopBackend.h"
#include "tests/platform/notifications/TestNotificationServer.h"
#include "tests/support/TestSupport.h"

using zelmor::test::PrivateBus;
using zelmor::test::TestNotificationServer;

// The whole road over the desktop's notification service: an ended call gives
// one notification with the texts and buttons, and its "Create Time Entry"
// button leads through the editor to a stored time entry.
TEST_F(CallDetectorTest, AnEndedCallIsOfferedThroughTheDesktopNotificationServiceAndRecorded)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    TestNotificationServer server(bus.address());
    ASSERT_TRUE(server.start());
    platform::notifications::NotificationCenter::shared().setBackend(
        std::make_shared<platform::notifications::DesktopBackend>(bus.connect(QStringLiteral("tracker")),
                                                                  QStringLiteral("ZelmorHelper")));
    preferences().setCallNotificationMode(
        ZelmorLegacy::HelperPreferences::CallNotificationMode::notification);

    const QDateTime startedAt = clock.now();
    runCall({zoom()}, 125000);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !server.notifyCalls().isEmpty(); }));
    zelmor::test::waitUntil([] { return false; }, 200);

    const auto calls = server.notifyCalls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].appName, QStringLiteral("ZelmorHelper"));
    EXPECT_EQ(calls[0].summary, QStringLiteral("Zoom call has ended (2m)"));
    EXPECT_EQ(calls[0].body, QStringLiteral("Click here to record time for this call."));
    EXPECT_EQ(calls[0].actions,
              (QStringList{QStringLiteral("default"), QString(), QStringLiteral("createTaskForCall"),
                           QStringLiteral("Create Time Entry"), QStringLiteral("reportFalsePositive"),
                           QStringLiteral("Report False Positive"), QStringLiteral("doNotAskAgain"),
                           QStringLiteral("Don\u2019t Ask Again")}));
    // The call's record stays in the tracker.
    EXPECT_FALSE(calls[0].hints.contains(QStringLiteral("callProperties")));
    EXPECT_TRUE(calls[0].hints.isEmpty());

    server.emitActionInvoked(calls[0].id, QStringLiteral("createTaskForCall"));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !editor->shown.empty(); }));
    EXPECT_EQ(editor->shown[0].request.values.title, QStringLiteral("Zoom call"));
    editor->confirmLast();
    wrapper->db()->waitForAsynchronousMutations();

    const auto saved = entries();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].title, QStringLiteral("Zoom call"));
    EXPECT_EQ(saved[0].startDate, ZelmorDatabase::referenceSecondsFromDateTime(startedAt));
    EXPECT_EQ(saved[0].endDate, ZelmorDatabase::referenceSecondsFromDateTime(startedAt.addSecs(125)));
    EXPECT_EQ(saved[0].provenanceMetadata.meetingService, QStringLiteral("Zoom"));

    // The service closes the notification after the click; that is no further answer.
    server.emitNotificationClosed(calls[0].id, 2);
    zelmor::test::waitUntil([] { return false; }, 200);
    EXPECT_EQ(eventsNamed(QStringLiteral("RunningCallDetector.notificationResponse")).size(), 1u);
    platform::notifications::NotificationCenter::shared().setBackend(nullptr);
}
