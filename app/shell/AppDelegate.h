#pragma once

#include "app/preferences/SyncPreferencesControllerDelegate.h"
#include "components/integrations/ResumableIntegrationSetup.h"
#include "components/legacy/ZRHelperRestart.h"
#include "components/ui/OnboardingWindowControllerV2.h"
#include "components/ui/WhatsNewScreenHandler.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/SingleInstance.h"
#include "platform/workspace/RunningApplication.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class IntegrationsPreferencesViewController;
class MainWindowController;
class PreferencesWindowControllerWithUndo;

namespace platform::ui {
class Menu;
class ViewController;
class WindowController;
} // namespace platform::ui

namespace ZelmorUI {
class DatabaseWrapper;
}

// The main application's delegate: start-up in three stages, the choice of the
// first window (onboarding, what's new or the main window), links and files handed
// over by later starts, the application's commands and menus, the preferences
// window and termination.
class AppDelegate : public QObject,
                    public platform::ui::ApplicationDelegate,
                    public ZelmorUI::OnboardingWindowControllerV2Delegate,
                    public SyncPreferencesControllerDelegate {
    Q_OBJECT

public:
    // What the delegate reaches outside itself; tests replace any of it.
    struct Seams {
        std::function<void()> registerHelper;
        std::function<bool()> migrateInvalidHelperLoginItems;
        std::function<QList<platform::workspace::RunningApplicationHandle>()> runningHelpers;
        // The short version of a running tracker's bundle, none when unreadable.
        std::function<std::optional<QString>(const platform::workspace::RunningApplicationHandle&)>
            shortVersion;
        // Signalling, watching and starting trackers (also Start Tracker).
        ZelmorLegacy::ZRHelperRestart::Seams helpers;
        // The shared store, none when it cannot be opened.
        std::function<std::shared_ptr<ZelmorUI::DatabaseWrapper>()> database;
        // Where links go.
        std::function<void(const QString& urlString)> handleURLString;
        std::function<std::unique_ptr<MainWindowController>()> makeMainWindowController;
        std::function<std::optional<ZelmorUI::WhatsNewScreenHandler::Content>()> whatsNewController;
        // The Screen Time page, or none (the caller owns it).
        std::function<platform::ui::ViewController*()> makeScreenTimeElement;
        std::function<bool()> hasPendingResumableIntegration;
        // Resumes a pending integration set-up on the store; throws StoreError.
        std::function<std::optional<ZelmorIntegrations::ResumableIntegrationSetup::Effect>(
            ZelmorDatabase::PotentiallyMutableDatabase&)>
            resumeIntegrationSetup;
        // Pushes out queued usage events.
        std::function<void()> flushAnalytics;
        // Offers the scripting interface on the session bus; run once launch has
        // finished. Empty: none.
        std::function<void()> registerScriptingInterface;

        static Seams system();
    };

    explicit AppDelegate(Seams seams = Seams::system(), QObject* parent = nullptr);
    ~AppDelegate() override;

    // The delegate of the running application, if it is an AppDelegate.
    static AppDelegate* shared();

    // Start-up, first stage: backs up the preferences, turns logging on.
    void awakeFromNib();
    // The instance server whose messages this delegate handles (not owned), and the
    // first start's own arguments, handled like a later start's.
    void setInstanceServer(platform::ui::SingleInstance* server) { m_instanceServer = server; }
    void setLaunchMessage(const platform::ui::InstanceMessage& message) { m_launchMessage = message; }

    void applicationWillFinishLaunching(platform::ui::Application& application) override;
    void applicationDidFinishLaunching(platform::ui::Application& application) override;
    platform::ui::TerminateReply applicationShouldTerminate(platform::ui::Application& application) override;
    void applicationWillTerminate(platform::ui::Application& application) override;
    void applicationMustTerminateAtOnce(platform::ui::Application& application) override;
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }

    // A link from the GetURL road: a later start, the desktop, the first start's arguments.
    void handleGetURL(const QString& urlString);
    // What a later start handed over: links, files, or nothing (raise the window).
    void handleInstanceMessage(const platform::ui::InstanceMessage& message);
    // Backup import of the first ".zelmorsbackup" among the paths.
    void applicationOpenFiles(const QStringList& paths);

    // The main window, made once; none while an onboarding-style window replaces it.
    MainWindowController* mainWindowController() const { return m_mainWindowController.get(); }
    void showMainWindow();
    void flushAnalytics();
    // The running trackers that count: those whose version is readable and not 1.x.
    QList<platform::workspace::RunningApplicationHandle> runningCurrentHelpers() const;

    // Onboarding-style window.
    platform::ui::WindowController* onboardingController() const { return m_onboardingController; }
    void showOnboardingWindow(bool closable,
                              const std::optional<QList<platform::ui::ViewController*>>& pages);
    void presentOnboardingController(platform::ui::WindowController* controller);
    void finishWhatsNewWindow();
    void onboardingWindowDidClose(ZelmorUI::OnboardingWindowControllerV2* sender, bool completed,
                                  const QVariantMap& attributes) override;
    void showSyncLoginForm() override;

    // Preferences window.
    const QList<platform::ui::ViewController*>& preferencesControllerPanes();
    PreferencesWindowControllerWithUndo& preferencesController();
    // Shows the preferences window with the first pane of that class; none when
    // the list holds none.
    template <typename Pane> Pane* showPreferencePane()
    {
        static_assert(std::is_base_of_v<platform::ui::ViewController, Pane>);
        for (platform::ui::ViewController* pane : preferencesControllerPanes())
            if (auto* found = qobject_cast<Pane*>(pane)) return showPreferencePane(found) ? found : nullptr;
        return nullptr;
    }
    IntegrationsPreferencesViewController* showIntegrationsPreferencePane();

    // The application's menus, made once.
    platform::ui::Menu& mainMenu();

    bool validateMenuItem(platform::ui::MenuItem& item) override;

    bool isTerminating() const { return m_isTerminating; }
    bool didFinishLaunching() const { return m_didFinishLaunching; }
    bool hasShownOnboarding() const { return m_hasShownOnboarding; }

    // The site's, help and guide addresses the commands open.
    static QString openWebsiteAddress();
    static QString helpAddress();

private:
    void registerActions();
    void startTrackerAtLaunch();
    void chooseFirstWindow(qint64 previousRunCount);
    void resumePendingIntegrationSetup();
    void checkForInAppNotices();
    void postFlushRequest();
    void scheduleQuitCheck();
    void raiseShownWindow();
    bool showPreferencePane(platform::ui::ViewController* pane);
    void openURLString(const QString& string);
    void showAboutPanel();
    void contactSupport();
    void importBackup(const QString& path);
    void releaseOnboardingController();
    static void backUpPersistentDomain(const QString& domainName);

    Seams m_seams;
    std::unique_ptr<MainWindowController> m_mainWindowController;
    // Kept from the original design; nothing reads it.
    [[maybe_unused]] bool m_v1HelperInstalled = false;
    bool m_isTerminating = false;
    bool m_didFinishLaunching = false;
    QList<std::function<void()>> m_workAfterFinishLaunching;
    QPointer<platform::ui::WindowController> m_onboardingController;
    bool m_hasShownOnboarding = false;
    std::optional<QList<platform::ui::ViewController*>> m_preferencesControllerPanes;
    std::unique_ptr<PreferencesWindowControllerWithUndo> m_preferencesController;

    std::unique_ptr<platform::ui::Menu> m_mainMenu;
    QPointer<QWidget> m_aboutPanel;
    platform::ui::SingleInstance* m_instanceServer = nullptr;
    platform::ui::InstanceMessage m_launchMessage;
};
