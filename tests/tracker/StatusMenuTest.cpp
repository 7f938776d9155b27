#include "tests/tracker/TrackerTestSupport.h"

#include "tracker/ZRNoTrayNotice.h"
#include "tracker/ZRStatusMenu.h"

#include "components/legacy/HelperPreferences.h"
#include "components/legacy/ZRStartupManager.h"
#include "components/ui/ActivityWriter.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/HelperHelper.h"
#include "components/ui/OngoingTaskActivityManager.h"
#include "components/ui/TaskActivityEditor.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/notifications/InMemoryBackend.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/ui/KeyboardState.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Shortcut.h"
#include "platform/ui/ShortcutBinder.h"
#include "platform/ui/StatusBarTrayWatcher.h"
#include "platform/ui/StatusItem.h"
#include "tests/platform/ui/FakeStatusNotifierWatcher.h"
#include "tests/platform/xpc/PrivateBus.h"

#include <QApplication>
#include <QDialog>

using namespace tracker_test;
using platform::ui::MenuItem;
using std::chrono::hours;
using std::chrono::seconds;

namespace {

// The time-entry editor, answered by the test.
class RecordingEditor : public ZelmorUI::TaskActivityEditor {
public:
    void present(const ZelmorUI::TaskActivityEditorRequest& request, Completion completion) override
    {
        requests << request.kind;
        if (completion) completion(std::nullopt);
    }
    QList<ZelmorUI::TaskActivityEditorRequest::Kind> requests;
};

std::shared_ptr<ZelmorUI::OngoingTaskActivityManager> manager()
{
    const auto wrapper = ZelmorUI::DatabaseWrapper::sharedInstance();
    return wrapper && wrapper->activityWriter() ? wrapper->activityWriter()->ongoingTaskActivityManager()
                                                : nullptr;
}

class StatusMenuTest : public TrackerTest {
protected:
    MenuItem& item(const QString& action) const
    {
        MenuItem* found = delegate->statusMenu()->itemWithAction(action);
        EXPECT_NE(found, nullptr) << action.toStdString();
        return *found;
    }
    // Validates one item as the menu does before it opens; answers whether it is enabled.
    bool validate(const QString& action) { return application.validateMenuItem(item(action)); }
    bool send(const QString& action, QObject* sender = nullptr)
    {
        return application.sendAction(action, nullptr, sender);
    }
    MenuItem& pauseItem(qint64 seconds) const
    {
        MenuItem* found = item(QStringLiteral("pauseTrackingForContainer:")).submenu()->itemWithTag(seconds);
        EXPECT_NE(found, nullptr);
        return *found;
    }
};

} // namespace

TEST_F(StatusMenuTest, EveryItemNamesAnActionOfTheDelegate)
{
    start();
    const QStringList actions{"toggleAutomaticLaunch:",
                              "toggleAskAfterIdle:",
                              "toggleTracking:",
                              "pauseTrackingFor:",
                              "pauseTrackingForContainer:",
                              "totalTimeSpentToday:",
                              "syncStatus:",
                              "showCurrentTaskInfo:",
                              "editRunningOrLatestTask:",
                              "startTask:",
                              "stopTask:",
                              "startMainApplication:",
                              "askToQuit:",
                              "relaunch:"};
    for (const QString& action : actions) {
        EXPECT_NE(delegate->statusMenu()->itemWithAction(action), nullptr) << action.toStdString();
        EXPECT_EQ(application.targetForAction(action), delegate.get()) << action.toStdString();
    }
    EXPECT_EQ(delegate->productivityScoreMenuItem(), &item("totalTimeSpentToday:"));
    EXPECT_EQ(delegate->taskStatusMenuItem(), &item("showCurrentTaskInfo:"));
    EXPECT_EQ(delegate->syncStatusMenuItem(), &item("syncStatus:"));
    for (int seconds : ZRStatusMenu::pauseDurations())
        EXPECT_EQ(pauseItem(seconds).action(), "pauseTrackingFor:");
}

TEST_F(StatusMenuTest, ValidationWithoutATimer)
{
    auto& preferences = ZelmorLegacy::HelperPreferences::sharedInstance();
    preferences.setStartTaskShortcut(
        ZelmorLegacy::HelperPreferences::Shortcut{Qt::Key_T, quint64(Qt::ControlModifier | Qt::AltModifier)});
    preferences.setShouldAskForTaskAfterIdle(true);
    preferences.setShouldSuspendTrackingUponIdle(false);
    ZelmorLegacy::ZRStartupManager::setShouldStartAtLogin(true);
    start();

    EXPECT_TRUE(validate("toggleAutomaticLaunch:"));
    EXPECT_EQ(item("toggleAutomaticLaunch:").state(), MenuItem::State::on);
    EXPECT_FALSE(validate("toggleAskAfterIdle:")) << "enabled only while idle suspends tracking";
    EXPECT_EQ(item("toggleAskAfterIdle:").state(), MenuItem::State::on);
    preferences.setShouldSuspendTrackingUponIdle(true);
    preferences.setShouldAskForTaskAfterIdle(false);
    EXPECT_TRUE(validate("toggleAskAfterIdle:"));
    EXPECT_EQ(item("toggleAskAfterIdle:").state(), MenuItem::State::off);

    EXPECT_TRUE(validate("toggleTracking:"));
    EXPECT_EQ(item("toggleTracking:").title(), "Pause until Tomorrow");
    EXPECT_TRUE(validate("pauseTrackingForContainer:"));
    EXPECT_EQ(item("pauseTrackingForContainer:").title(), "Pause App Tracking for…");
    EXPECT_FALSE(validate("totalTimeSpentToday:"));
    EXPECT_FALSE(validate("showCurrentTaskInfo:"));
    EXPECT_TRUE(validate("editRunningOrLatestTask:"));

    EXPECT_TRUE(validate("startTask:"));
    EXPECT_EQ(item("startTask:").title(), "Start Timer…");
    EXPECT_EQ(item("startTask:").keyEquivalent(), "T");
    EXPECT_EQ(item("startTask:").keyEquivalentModifierMask(), Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(validate("stopTask:"));
    EXPECT_TRUE(item("stopTask:").isHidden());
    EXPECT_TRUE(item("stopTask:").keyEquivalent().isEmpty());
    EXPECT_TRUE(validate("askToQuit:"));

    // No shortcut stored: the start item has no key.
    preferences.setStartTaskShortcut(std::nullopt);
    validate("startTask:");
    EXPECT_TRUE(item("startTask:").keyEquivalent().isEmpty());

    loop.tracking = false;
    validate("toggleTracking:");
    EXPECT_EQ(item("toggleTracking:").title(), "Resume App Tracking");
}

TEST_F(StatusMenuTest, ValidationWhileATimerRuns)
{
    ZelmorLegacy::HelperPreferences::sharedInstance().setStartTaskShortcut(
        ZelmorLegacy::HelperPreferences::Shortcut{Qt::Key_T, quint64(Qt::ControlModifier | Qt::AltModifier)});
    start();
    ASSERT_TRUE(manager());
    ZelmorUI::TaskActivityEditorValues values;
    values.title = QStringLiteral("Writing");
    values.start = QDateTime::currentDateTimeUtc().addSecs(-60);
    ASSERT_TRUE(manager()->startTaskActivity(values));

    EXPECT_TRUE(validate("startTask:"));
    EXPECT_EQ(item("startTask:").title(), "Switch Timer…");
    EXPECT_TRUE(item("startTask:").keyEquivalent().isEmpty());
    EXPECT_TRUE(validate("stopTask:"));
    EXPECT_FALSE(item("stopTask:").isHidden());
    EXPECT_EQ(item("stopTask:").keyEquivalent(), "T");
    EXPECT_EQ(item("stopTask:").keyEquivalentModifierMask(), Qt::ControlModifier | Qt::AltModifier);

    // Stopping from the menu ends the entry; the items follow.
    EXPECT_TRUE(send("stopTask:"));
    EXPECT_FALSE(manager()->hasRunningActivity());
    validate("startTask:");
    validate("stopTask:");
    EXPECT_EQ(item("startTask:").title(), "Start Timer…");
    EXPECT_TRUE(item("stopTask:").isHidden());
}

TEST_F(StatusMenuTest, WithoutAStoreTimerItemsReadAsNoTimerAndActionsDoNothing)
{
    start();
    ZelmorUI::DatabaseWrapper::setSharedInstance(nullptr);
    EXPECT_TRUE(validate("startTask:"));
    EXPECT_EQ(item("startTask:").title(), "Start Timer…");
    validate("stopTask:");
    EXPECT_TRUE(item("stopTask:").isHidden());
    EXPECT_TRUE(send("startTask:"));
    EXPECT_TRUE(send("stopTask:"));
    EXPECT_TRUE(send("editRunningOrLatestTask:"));
}

TEST_F(StatusMenuTest, SyncStatusItem)
{
    start();
    MenuItem& sync = item("syncStatus:");
    // Off by default: hidden, whatever the provider says.
    EXPECT_FALSE(validate("syncStatus:"));
    EXPECT_TRUE(sync.isHidden());
    delegate->updateSyncStatusItemWithTitle(QStringLiteral("Synced"));
    EXPECT_TRUE(sync.isHidden());
    EXPECT_TRUE(sync.title().isEmpty());

    defaults().setBool(ZRHelperAppDelegate::shouldShowSyncStatusItemKey(), true);
    delegate->updateSyncStatusItemWithTitle(QStringLiteral("Sync Status"));
    EXPECT_FALSE(sync.isHidden());
    EXPECT_FALSE(validate("syncStatus:"));
    EXPECT_NE(sync.title(), "Sync Status") << "retitled while the status is determined";
    delegate->updateSyncStatusItemWithTitle(std::nullopt);
    EXPECT_TRUE(sync.isHidden());
    delegate->updateSyncStatusItemWithTitle(QString());
    EXPECT_FALSE(sync.isHidden());
}

TEST_F(StatusMenuTest, TogglesFlipTheirSettings)
{
    start();
    ZelmorLegacy::ZRStartupManager::setShouldStartAtLogin(false);
    EXPECT_TRUE(send("toggleAutomaticLaunch:"));
    EXPECT_TRUE(ZelmorLegacy::ZRStartupManager::shouldStartAtLogin());
    EXPECT_TRUE(send("toggleAutomaticLaunch:"));
    EXPECT_FALSE(ZelmorLegacy::ZRStartupManager::shouldStartAtLogin());

    auto& preferences = ZelmorLegacy::HelperPreferences::sharedInstance();
    const bool before = preferences.shouldAskForTaskAfterIdle();
    EXPECT_TRUE(send("toggleAskAfterIdle:"));
    EXPECT_EQ(preferences.shouldAskForTaskAfterIdle(), !before);
}

// MARK: - Pause and resume

TEST_F(StatusMenuTest, PauseForAnHourResumesWhenTheWallClockGetsThere)
{
    start();
    EXPECT_TRUE(send("pauseTrackingFor:", &pauseItem(3600)));
    EXPECT_FALSE(loop.tracking);
    ASSERT_NE(delegate->resumeTrackingTimer(), nullptr);
    EXPECT_EQ(delegate->resumeTrackingTimer()->fireDate(), clock.now().addSecs(3600));
    EXPECT_TRUE(delegate->statusItem()->appearsDisabled());

    validate("pauseTrackingForContainer:");
    EXPECT_EQ(item("pauseTrackingForContainer:").title(), "Paused for the next 1h");
    clock.advance(seconds(25 * 60));
    validate("pauseTrackingForContainer:");
    EXPECT_EQ(item("pauseTrackingForContainer:").title(), "Paused for the next 35m");
    validate("toggleTracking:");
    EXPECT_EQ(item("toggleTracking:").title(), "Resume App Tracking");

    clock.advance(seconds(35 * 60 - 2));
    QCoreApplication::processEvents();
    EXPECT_FALSE(loop.tracking);
    clock.advance(seconds(3));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return loop.tracking; }));
    EXPECT_EQ(delegate->resumeTrackingTimer(), nullptr);
    EXPECT_FALSE(delegate->statusItem()->appearsDisabled());
    validate("pauseTrackingForContainer:");
    EXPECT_EQ(item("pauseTrackingForContainer:").title(), "Pause App Tracking for…");
}

TEST_F(StatusMenuTest, PauseResumesAfterSleepPastTheDate)
{
    start();
    send("pauseTrackingFor:", &pauseItem(3600));
    // The machine slept for two hours: the clock jumps.
    clock.jump(hours(2));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return loop.tracking; }));
}

TEST_F(StatusMenuTest, ToggleWhilePausedResumesAtOnceAndCancelsTheTimer)
{
    start();
    send("pauseTrackingFor:", &pauseItem(3600));
    QPointer<platform::WallClockTimer> timer = delegate->resumeTrackingTimer();
    ASSERT_TRUE(timer);

    EXPECT_TRUE(send("toggleTracking:"));
    EXPECT_TRUE(loop.tracking);
    EXPECT_EQ(delegate->resumeTrackingTimer(), nullptr);
    EXPECT_TRUE(!timer || !timer->isValid());

    // The cancelled timer's date passes: tracking is not switched again.
    const int writes = int(loop.shouldTrackWrites.size());
    clock.advance(hours(2));
    zelmor::test::waitUntil([] { return false; }, 100);
    EXPECT_EQ(loop.shouldTrackWrites.size(), writes);
}

TEST_F(StatusMenuTest, ToggleWhileTrackingPausesUntilTomorrow)
{
    start();
    EXPECT_TRUE(send("toggleTracking:"));
    EXPECT_FALSE(loop.tracking);
    ASSERT_NE(delegate->resumeTrackingTimer(), nullptr);
    const double expected = ZelmorUI::HelperHelper::secondsUntilTomorrow();
    const double scheduled = double(clock.now().msecsTo(delegate->resumeTrackingTimer()->fireDate())) / 1000;
    EXPECT_NEAR(scheduled, expected, 5);
}

TEST_F(StatusMenuTest, PauseWithoutADurationWaitsForResume)
{
    start();
    delegate->pauseTrackingForTime(0);
    EXPECT_FALSE(loop.tracking);
    EXPECT_EQ(delegate->resumeTrackingTimer(), nullptr);
    delegate->pauseTrackingForTime(-5);
    EXPECT_EQ(delegate->resumeTrackingTimer(), nullptr);
    delegate->resumeTracking();
    EXPECT_TRUE(loop.tracking);
}

// MARK: - Status item

TEST_F(StatusMenuTest, WidthSetting)
{
    struct Case {
        std::optional<double> setting;
        std::optional<double> limit;
    };
    const Case cases[] = {{-1.0, std::nullopt}, {0.0, 200}, {std::nullopt, 200}, {120.0, 120}};
    for (const Case& c : cases) {
        if (c.setting)
            defaults().setDouble(ZRHelperAppDelegate::maxStatusItemWidthKey(), *c.setting);
        else
            defaults().remove(ZRHelperAppDelegate::maxStatusItemWidthKey());
        start();
        EXPECT_EQ(delegate->statusItem()->maximumWidth(), c.limit) << c.setting.value_or(-99);
        EXPECT_EQ(delegate->statusItem()->length(), platform::ui::StatusItem::variableLength);
    }
}

TEST_F(StatusMenuTest, AppearanceChangesAreThrottledToOneInTenSeconds)
{
    start();
    Q_EMIT delegate->statusItem()->effectiveAppearanceChanged();
    EXPECT_EQ(statusUpdateRequests, 1);
    EXPECT_EQ(delegate->lastEffectiveAppearanceChangeDispatched(), clock.now());
    clock.advance(seconds(4));
    Q_EMIT delegate->statusItem()->effectiveAppearanceChanged();
    EXPECT_EQ(statusUpdateRequests, 1);
    clock.advance(seconds(11));
    Q_EMIT delegate->statusItem()->effectiveAppearanceChanged();
    EXPECT_EQ(statusUpdateRequests, 2);

    // Space changes are never throttled.
    delegate->activeSpaceDidChange();
    delegate->activeSpaceDidChange();
    EXPECT_EQ(statusUpdateRequests, 4);
}

TEST_F(StatusMenuTest, AppearanceIsNotFollowedWhenSwitchedOff)
{
    defaults().setBool(ZRHelperAppDelegate::dontObserveStatusItemEffectiveAppearanceKey(), true);
    start();
    Q_EMIT delegate->statusItem()->effectiveAppearanceChanged();
    EXPECT_EQ(statusUpdateRequests, 0);
}

TEST_F(StatusMenuTest, VisibilityFollowsThePreference)
{
    start();
    EXPECT_TRUE(delegate->statusItem()->isVisible());
    ZelmorLegacy::HelperPreferences::sharedInstance().setStatusItemVisible(false);
    delegate->updateStatusItemProperties();
    EXPECT_FALSE(delegate->statusItem()->isVisible());
}

TEST_F(StatusMenuTest, OpeningTheMenu)
{
    start();
    platform::ui::Menu& menu = *delegate->statusMenu();
    menu.willOpen();
    EXPECT_EQ(loop.clicks, 1);
    EXPECT_TRUE(delegate->statusItem()->isHighlighted());
    EXPECT_TRUE(launchedApplications.isEmpty());
    menu.didClose();
    EXPECT_FALSE(delegate->statusItem()->isHighlighted());

    // With the Option (Alt) key held, the main application opens too.
    platform::ui::KeyboardState::setModifierFlagsOverride(Qt::AltModifier);
    menu.willOpen();
    platform::ui::KeyboardState::setModifierFlagsOverride(std::nullopt);
    menu.didClose();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !launchedApplications.isEmpty(); }));
    EXPECT_EQ(launchedApplications,
              QStringList{ZelmorLegacy::ZRHelper::mainAppBundleIdentifierForLaunching()});
}

// MARK: - Shortcuts

TEST_F(StatusMenuTest, StartTimerShortcutTogglesAndShiftEdits)
{
    ZelmorLegacy::HelperPreferences::sharedInstance().setStartTaskShortcut(
        ZelmorLegacy::HelperPreferences::Shortcut{Qt::Key_T, quint64(Qt::ControlModifier | Qt::AltModifier)});
    start();
    const platform::ui::Shortcut toggle{Qt::Key_T, Qt::ControlModifier | Qt::AltModifier};
    const platform::ui::Shortcut edit{Qt::Key_T, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier};
    const QString key = ZelmorLegacy::HelperPreferences::startTaskShortcutKey();
    EXPECT_EQ(platform::ui::ShortcutBinder::shared().boundShortcut(key), toggle);
    ASSERT_NE(delegate->editTaskShortcutBinder(), nullptr);
    EXPECT_EQ(delegate->editTaskShortcutBinder()->boundShortcut(key), edit);
    EXPECT_TRUE(keys->isGrabbed(toggle));
    EXPECT_TRUE(keys->isGrabbed(edit));

    auto editor = std::make_shared<RecordingEditor>();
    ASSERT_TRUE(manager());
    manager()->setEditor(editor);
    using Kind = ZelmorUI::TaskActivityEditorRequest::Kind;

    keys->press(toggle);
    ASSERT_EQ(editor->requests, QList<Kind>{Kind::startTimer});

    ZelmorUI::TaskActivityEditorValues values;
    values.title = QStringLiteral("Review");
    values.start = QDateTime::currentDateTimeUtc().addSecs(-30);
    ASSERT_TRUE(manager()->startTaskActivity(values));
    keys->press(toggle);
    EXPECT_FALSE(manager()->hasRunningActivity()) << "the shortcut stops a running timer";
    EXPECT_EQ(editor->requests.size(), 1);

    keys->press(edit);
    EXPECT_EQ(editor->requests.size(), 2);

    // A reload of the full state binds again, with the same second binder.
    platform::ui::ShortcutBinder* binder = delegate->editTaskShortcutBinder();
    platform::NotificationCenter::defaultCenter().post(ZelmorUI::HelperHelper::FullStateReloadNotification());
    EXPECT_EQ(delegate->editTaskShortcutBinder(), binder);
    EXPECT_EQ(binder->boundShortcut(key), edit);
}

TEST_F(StatusMenuTest, StartRequestedNotificationOpensTheEditor)
{
    start();
    auto editor = std::make_shared<RecordingEditor>();
    ASSERT_TRUE(manager());
    manager()->setEditor(editor);
    platform::NotificationCenter::defaultCenter().post(
        ZelmorUI::OngoingTaskActivityManager::startTaskRequestedNotification());
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return editor->requests.size() == 1; }));
}

// MARK: - Quitting

TEST_F(StatusMenuTest, KeepTrackingWithTheBoxTickedThenQuitsWithoutAsking)
{
    start();
    alerts->enqueue({0, std::nullopt}); // "Keep Tracking", box left as it opened
    EXPECT_TRUE(send("askToQuit:"));
    ASSERT_EQ(alerts->shownAlerts().size(), 1);
    const platform::ui::Alert& alert = alerts->shownAlerts().first();
    EXPECT_EQ(alert.messageText, "Do you really wish to quit the Zelmor tracker app?");
    EXPECT_EQ(alert.informativeText,
              "Zelmor can only track your activities while the tracker app is running.");
    EXPECT_EQ(alert.buttons, QStringList({"Keep Tracking", "Quit Zelmor Tracker"}));
    EXPECT_TRUE(alert.showsSuppressionButton);
    EXPECT_TRUE(alert.suppressionButtonChecked) << "ticked when it opens";
    EXPECT_FALSE(application.isTerminating());
    EXPECT_TRUE(events.named("ZRHelperAppDelegate.quitManually").isEmpty());
    EXPECT_EQ(defaults().boolValue(ZRHelperAppDelegate::shouldQuitHelperFromMenuItemKey()), true);

    EXPECT_TRUE(send("askToQuit:"));
    EXPECT_EQ(alerts->shownAlerts().size(), 1) << "no second alert";
    EXPECT_TRUE(application.isTerminating());
    EXPECT_EQ(events.named("ZRHelperAppDelegate.quitManually").size(), 1);
    EXPECT_EQ(defaults().arrayValue(ZRHelperAppDelegate::lastManualQuitsKey()), QVariantList{clock.now()});
}

TEST_F(StatusMenuTest, QuitWithTheBoxUntickedAsksAgainNextTime)
{
    start();
    alerts->enqueue({1, false});
    send("askToQuit:");
    EXPECT_TRUE(application.isTerminating());
    EXPECT_FALSE(defaults().contains(ZRHelperAppDelegate::shouldQuitHelperFromMenuItemKey()));
    EXPECT_EQ(events.named("ZRHelperAppDelegate.quitManually").size(), 1);
}

TEST_F(StatusMenuTest, SevenQuitsKeepTheFiveNewestFirst)
{
    start();
    QVariantList expected;
    for (int i = 0; i < 7; ++i) {
        clock.advance(seconds(90));
        delegate->logQuitEvent();
        expected.prepend(clock.now());
    }
    expected = expected.mid(0, 5);
    EXPECT_EQ(defaults().arrayValue(ZRHelperAppDelegate::lastManualQuitsKey()), expected);
    EXPECT_EQ(events.named("ZRHelperAppDelegate.quitManually").size(), 7);
    // Written to disk at once: a fresh read of the file sees all five.
    defaults().reload();
    EXPECT_EQ(defaults().arrayValue(ZRHelperAppDelegate::lastManualQuitsKey())->size(), 5);
}

// MARK: - The shipped wiring

namespace {

// The windows of the time-entry editor that are on screen, by title.
QStringList editorWindows()
{
    QStringList titles;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(widget) && widget->isVisible()) titles << widget->windowTitle();
    titles.sort();
    return titles;
}

void closeEditorWindows()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(widget)) widget->close();
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(StatusMenuTest, TheTimerItemsAndTheShortcutOpenTheEditorOfTheProgramsOwnWiring)
{
    // No test editor: the one start-up installs.
    if (const auto existing = manager()) existing->setEditor(nullptr);
    ZelmorLegacy::HelperPreferences::sharedInstance().setStartTaskShortcut(
        ZelmorLegacy::HelperPreferences::Shortcut{Qt::Key_T, quint64(Qt::ControlModifier | Qt::AltModifier)});
    start();
    ASSERT_TRUE(manager() && manager()->editor());
    closeEditorWindows();

    validate(QStringLiteral("startTask:"));
    EXPECT_EQ(item(QStringLiteral("startTask:")).title(), QStringLiteral("Start Timer…"));
    ASSERT_TRUE(send(QStringLiteral("startTask:")));
    EXPECT_EQ(editorWindows(), QStringList{QStringLiteral("Start Timer")});
    closeEditorWindows();

    keys->press(platform::ui::Shortcut{Qt::Key_T, Qt::ControlModifier | Qt::AltModifier});
    EXPECT_EQ(editorWindows(), QStringList{QStringLiteral("Start Timer")}) << "the start-timer shortcut";
    closeEditorWindows();

    ZelmorUI::TaskActivityEditorValues values;
    values.title = QStringLiteral("Review");
    values.start = QDateTime::currentDateTimeUtc().addSecs(-60);
    ASSERT_TRUE(manager()->startTaskActivity(values));
    validate(QStringLiteral("startTask:"));
    EXPECT_EQ(item(QStringLiteral("startTask:")).title(), QStringLiteral("Switch Timer…"));
    ASSERT_TRUE(send(QStringLiteral("startTask:")));
    EXPECT_EQ(editorWindows(), QStringList{QStringLiteral("Start Timer")});
    closeEditorWindows();

    ASSERT_TRUE(send(QStringLiteral("editRunningOrLatestTask:")));
    EXPECT_EQ(editorWindows(), QStringList{QStringLiteral("Edit Running Timer")});
    closeEditorWindows();
    manager()->stopRunningActivity(QDateTime::currentDateTimeUtc());
}

TEST_F(StatusMenuTest, TheIconTellsPausedFromIdle)
{
    using Badge = platform::ui::StatusItem::Badge;
    start();
    ASSERT_TRUE(delegate->statusItem());
    EXPECT_EQ(delegate->statusItem()->badge(), Badge::none);
    EXPECT_FALSE(delegate->statusItem()->appearsDisabled());

    loop.active = false; // tracking, but the user is away
    delegate->updateStatusItemTransparency();
    EXPECT_EQ(delegate->statusItem()->badge(), Badge::idle);
    EXPECT_TRUE(delegate->statusItem()->appearsDisabled());

    loop.active.reset();
    delegate->pauseTrackingForTime(600);
    EXPECT_EQ(delegate->statusItem()->badge(), Badge::paused);
    EXPECT_TRUE(delegate->statusItem()->appearsDisabled());
    delegate->resumeTracking();
    EXPECT_EQ(delegate->statusItem()->badge(), Badge::none);
}

TEST_F(StatusMenuTest, WithoutATrayTheUserIsToldOnceHowToReachTheTracker)
{
    auto& center = platform::notifications::NotificationCenter::shared();
    const auto previousBackend = center.backend();
    auto notifications = std::make_shared<platform::notifications::InMemoryBackend>();
    center.setBackend(notifications);
    const auto noticesShown = [&] {
        int count = 0;
        for (const auto& delivery : notifications->deliveries())
            if (delivery.notification.title == ZRNoTrayNotice::title()) ++count;
        return count;
    };

    // The panel comes before the wait is over: nothing to say.
    zelmor::test::PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    platform::ui::StatusBarTrayWatcher watcher(bus.connect(QStringLiteral("tracker")));
    platform::ui::StatusBarTrayWatcher::setShared(&watcher);
    {
        zelmor::test::FakeStatusNotifierWatcher panel(bus.connect(QStringLiteral("panel")));
        start();
        ASSERT_TRUE(delegate->statusItem());
        EXPECT_EQ(delegate->statusItem()->trayIcon(), nullptr);
        clock.advance(seconds(20));
        ASSERT_TRUE(panel.start());
        ASSERT_TRUE(zelmor::test::waitUntil([&] { return delegate->statusItem()->trayIcon() != nullptr; }));
        clock.advance(seconds(60));
        QCoreApplication::processEvents();
        EXPECT_EQ(noticesShown(), 0);
        panel.stop();
        delegate.reset();
    }
    platform::ui::StatusBarTrayWatcher::setShared(nullptr);

    // None comes: one notification after the wait, and no more.
    start();
    ASSERT_TRUE(delegate->statusItem());
    ASSERT_EQ(delegate->statusItem()->trayIcon(), nullptr) << "the test's bus has no tray";
    clock.advance(seconds(59));
    QCoreApplication::processEvents();
    EXPECT_EQ(noticesShown(), 0);
    clock.advance(seconds(2));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return noticesShown() == 1; }));
    clock.advance(hours(2));
    QCoreApplication::processEvents();
    EXPECT_EQ(noticesShown(), 1);
    center.setBackend(previousBackend);
}
