#pragma once

#include "components/ui/InfoLoggerExtractor.h"
#include "components/ui/InfoLoggerPresenter.h"
#include "components/ui/StatusItemPresenter.h"
#include "platform/foundation/WallClockTimer.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StatusItem.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QFileSystemWatcher;
class ZRSamplingLoop;
class ZRSessionBusService;
class ZRStoreErrorPresenter;

namespace platform {
class Clock;
class UserDefaults;
} // namespace platform

namespace platform::ui {
class ShortcutBinder;
} // namespace platform::ui

namespace ZelmorUI {
class OngoingTaskActivityManager;
}

// The tracker's application delegate. It starts the tracker, plugs it into
// ZelmorUI's sampling loop, owns the status item and its menu, pauses and resumes
// tracking, relaunches the tracker when asked or updated, and shuts the loop down
// in order when the tracker quits. Lives for the whole process, on the main thread;
// the sampling loop calls the InfoLoggerExtractor operations on its own thread.
class ZRHelperAppDelegate : public QObject,
                            public platform::ui::ApplicationDelegate,
                            public platform::ui::MenuDelegate,
                            public ZelmorUI::InfoLoggerPresenter,
                            public ZelmorUI::InfoLoggerExtractor,
                            public ZelmorUI::StatusItemPresenter {
    Q_OBJECT

public:
    // What the relaunch shell reported.
    struct ShellOutcome {
        bool started = false;
        QString error; // why it did not start
        int exitStatus = 0;
        QByteArray standardError;
    };

    // The delegate's ways into the process and the system; each left empty means
    // the real one. Tests replace those whose effects would leave the test.
    struct Environment {
        ZRSamplingLoop* loop = nullptr;    // the process's InfoLogger
        platform::Clock* clock = nullptr;  // Clock::current()
        std::optional<QString> bundlePath; // the folder of the running program
        // The command line as started (none: unreadable, the check is skipped).
        std::function<std::optional<QString>()> commandLine;
        std::function<void(int status)> exit; // ends the process at once
        std::function<void(double seconds)> sleep;
        std::function<bool()> openAccessibilityPreferencePane;
        std::function<void(const QString& bundleIdentifier)> launchApplication;
        std::function<void()> dispatchStatusUpdateRequest;
        // Runs /bin/sh with the arguments and waits for it.
        std::function<ShellOutcome(const QStringList& arguments)> runShell;
        // The longest a quit waits for the final flush.
        std::chrono::milliseconds terminationFlushTimeout{5000};
        // How long after a relaunch's terminate signal the process may still run
        // before the relaunch counts as failed.
        std::chrono::milliseconds relaunchGracePeriod{20000};
        // How long the status item waits for a tray before the user is told.
        std::chrono::seconds trayWait{60};
    };

    // Settings in the tracker's standard user defaults.
    static QString dontAskToLaunchAtLoginKey() { return QStringLiteral("dontAskToLaunchAtLogin"); }
    static QString dontNotifyAboutDisabledAccessibilityAPIKey()
    {
        return QStringLiteral("dontNotifyAboutDisabledAccessibilityAPI");
    }
    static QString initialSyncDelayKey() { return QStringLiteral("initialSyncDelay"); }
    static QString relaunchIntervalKey() { return QStringLiteral("ZRHelperAppDelegate_relaunchInterval"); }
    static QString maxStatusItemWidthKey()
    {
        return QStringLiteral("ZRHelperAppDelegate_maxStatusItemWidth");
    }
    static QString dontObserveStatusItemEffectiveAppearanceKey()
    {
        return QStringLiteral("ZRHelperAppDelegate_dontObserveStatusItemEffectiveAppearance");
    }
    static QString shouldShowSyncStatusItemKey()
    {
        return QStringLiteral("ZRHelperAppDelegate_shouldShowSyncStatusItem");
    }
    static QString shouldQuitHelperFromMenuItemKey()
    {
        return QStringLiteral("shouldQuitHelperFromMenuItem");
    }
    static QString lastManualQuitsKey() { return QStringLiteral("ZRHelperAppDelegate_lastManualQuits"); }
    static QString suppressAllAppRelaunchesKey()
    {
        return QStringLiteral("ZRHelperAppDelegate_suppressAllAppRelaunches");
    }
    static QString suppressUpdateAppRelaunchesKey()
    {
        return QStringLiteral("ZRHelperAppDelegate_suppressUpdateAppRelaunches");
    }
    static QString lastSelfRelaunchAtKey() { return QStringLiteral("lastSelfRelaunchAt"); }

    static constexpr int maximumNumberOfManualQuits = 5;
    static constexpr double defaultInitialSyncDelay = 15;
    static constexpr std::chrono::seconds backupDelay{270};
    static constexpr std::chrono::seconds accessibilityCheckDelay{300};
    static constexpr std::chrono::seconds appearanceChangeThrottle{10};

    // The shell command of a relaunch; the process id and the bundle path reach it
    // only as arguments ($1, $2 and $3).
    static QString relaunchCommand(double delay);

    ZRHelperAppDelegate();
    explicit ZRHelperAppDelegate(Environment environment);
    ~ZRHelperAppDelegate() override;

    // The delegate of this process's Application, when it is one of these.
    static ZRHelperAppDelegate* applicationDelegate();

    // Start-up, before the event loop runs. `arguments` start with the program path.
    void awakeFromNib(const QStringList& arguments);

    // ApplicationDelegate.
    void applicationDidFinishLaunching(platform::ui::Application& application) override;
    platform::ui::TerminateReply applicationShouldTerminate(platform::ui::Application& application) override;
    void applicationWillTerminate(platform::ui::Application& application) override;
    // The display went away and the toolkit ends the process: the loop's final
    // flush, waited for here.
    void applicationMustTerminateAtOnce(platform::ui::Application& application) override;
    bool validateMenuItem(platform::ui::MenuItem& item) override;

    // MenuDelegate.
    void menuWillOpen(platform::ui::Menu& menu) override;
    void menuDidClose(platform::ui::Menu& menu) override;

    // InfoLoggerPresenter.
    void updateStatusItemTransparency() override;

    // StatusItemPresenter.
    void updateStatusItemProperties() override;
    void updateSyncStatusItemWithTitle(const std::optional<QString>& title) override;

    // InfoLoggerExtractor: called on the sampling loop's thread.
    QSet<QString> noAccessibilityApplicationBundleIdentifiers() override;
    std::shared_ptr<ZRActivity> getCurrentActivity() override;
    void callInfoExtractorFor(ZRActivity& activity) override;
    // Ends this process and starts the tracker again after `delay` seconds. Returns
    // at once when relaunches are suppressed; otherwise once the terminate signal
    // is on its way, so that the orderly termination (with its final flush) can run.
    void relaunchWithDelay(double delay, const QVariantMap& attributes) override;
    ZelmorUI::InfoLoggerAccessibilityStatsProvider* accessibilityStatsProvider() override;

    // Tracking switches.
    void setShouldTrack(bool shouldTrack);
    // Zero or less pauses until resumed by hand.
    void pauseTrackingForTime(double seconds);
    void resumeTracking();

    void updateStatusItemVisibility();
    void updateStartTaskShortcut();
    void logQuitEvent();

    // The desktop switched workspaces; the button's colours changed.
    void activeSpaceDidChange();
    void statusItemEffectiveAppearanceDidChange();

    // Something changed in the folder of the program: relaunch when the build did.
    void updateDetected(const QString& eventPath, quint32 eventFlags);

    // Menu actions, also reachable through the responder chain by name.
    void toggleAutomaticLaunch(QObject* sender);
    void toggleAskAfterIdle(QObject* sender);
    void toggleTracking(QObject* sender);
    void pauseTrackingFor(QObject* sender);
    void startTask(QObject* sender);
    void stopTask(QObject* sender);
    void editRunningOrLatestTask(QObject* sender);
    void startMainApplication(QObject* sender);
    void askToQuit(QObject* sender);
    void relaunch(QObject* sender);

    // Outlets and state.
    platform::ui::Menu* statusMenu() const { return m_statusMenu.get(); }
    platform::ui::StatusItem* statusItem() const { return m_statusItem; }
    platform::ui::MenuItem* productivityScoreMenuItem() const { return m_productivityScoreMenuItem; }
    platform::ui::MenuItem* syncStatusMenuItem() const { return m_syncStatusMenuItem; }
    platform::ui::MenuItem* taskStatusMenuItem() const { return m_taskStatusMenuItem; }
    platform::WallClockTimer* resumeTrackingTimer() const { return m_resumeTrackingTimer; }
    std::optional<QDateTime> lastEffectiveAppearanceChangeDispatched() const
    {
        return m_lastEffectiveAppearanceChangeDispatched;
    }
    platform::ui::ShortcutBinder* editTaskShortcutBinder() const { return m_editTaskShortcutBinder.get(); }
    std::optional<QString> currentAppBuild() const { return m_currentAppBuild; }
    QString bundlePath() const;
    QFileSystemWatcher* bundleWatcher() const { return m_bundleWatcher; }
    // Shows the store's failures (installed as the store's error presenter at start-up).
    ZRStoreErrorPresenter* storeErrorPresenter() const { return m_storeErrorPresenter.get(); }

private:
    enum class FlushState { idle, preparing, flushing, flushed };

    void registerActions();
    bool handleLaunchArguments(const QStringList& arguments);
    bool passesCommandLineCheck();
    void askToLaunchAtLoginIfNeeded();
    void notifyAboutDisabledAccessibilityIfNeeded();
    void createStatusItem();
    void plugIntoSamplingLoop();
    void watchBundle();
    void observeNotifications();
    void prepareStoreAtStartup();
    void installStoreErrorPresenter();
    void scheduleTimers();
    void prepareTermination();
    void finishFlushWait();
    void relaunchFailed(const QVariantMap& attributes, const ShellOutcome& outcome);
    // The bundle's launcher can be run; when not, the user is told and false comes back.
    bool launcherIsUsable();

    ZRSamplingLoop& loop() const;
    platform::Clock& clock() const;
    std::shared_ptr<platform::UserDefaults> defaults() const;
    std::shared_ptr<ZelmorUI::OngoingTaskActivityManager> ongoingTaskActivityManager() const;
    bool hasRunningTimer() const;
    void exitProcess(int status);

    Environment m_environment;
    std::unique_ptr<platform::ui::Menu> m_statusMenu;
    QPointer<platform::ui::StatusItem> m_statusItem;
    QPointer<platform::WallClockTimer> m_resumeTrackingTimer;
    platform::ui::MenuItem* m_productivityScoreMenuItem = nullptr;
    platform::ui::MenuItem* m_syncStatusMenuItem = nullptr;
    platform::ui::MenuItem* m_taskStatusMenuItem = nullptr;
    std::optional<QDateTime> m_lastEffectiveAppearanceChangeDispatched;
    std::unique_ptr<platform::ui::ShortcutBinder> m_editTaskShortcutBinder;
    std::optional<QString> m_currentAppBuild;

    QFileSystemWatcher* m_bundleWatcher = nullptr;
    ZRSessionBusService* m_busService = nullptr;
    std::shared_ptr<ZRStoreErrorPresenter> m_storeErrorPresenter;
    FlushState m_flushState = FlushState::idle;
    bool m_flushFinishedWhilePreparing = false;
    bool m_updateRelaunchDispatched = false;
    std::atomic<bool> m_launcherProblemNotified{false}; // relaunches come from several threads
    // Blocks queued for later hold this weakly, so none of them touches a delegate
    // that is gone: those on the main thread check the pointer, background work
    // holds the mutex while it uses the delegate (the destructor waits for it).
    struct Lifetime {
        std::mutex mutex;
        ZRHelperAppDelegate* delegate = nullptr;
    };
    std::shared_ptr<Lifetime> m_lifetime;
};
