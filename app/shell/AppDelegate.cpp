#include "app/shell/AppDelegate.h"

#include "app/preferences/AdvancedPreferencesViewController.h"
#include "app/preferences/CalendarPreferencesViewController.h"
#include "app/preferences/ExclusionsPreferencesViewController.h"
#include "app/preferences/GeneralPreferencesViewController.h"
#include "app/preferences/IntegrationsPreferencesViewController.h"
#include "app/preferences/MenuItemPreferencesViewController.h"
#include "app/preferences/PreferencesWindowControllerWithUndo.h"
#include "app/preferences/ProjectRuleOrderViewController.h"
#include "app/preferences/SyncPreferencesController.h"
#include "app/shell/MainMenu.h"
#include "app/shell/MainWindowController.h"
#include "app/shell/StoreErrorAlertPresenter.h"

#include "components/database/ErrorLogger.h"
#include "components/integrations/IntegrationsSampleDataSource.h"
#include "components/integrations/ResumableIntegrationSetup.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/HelperPreferences.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/legacy/ZRHelper.h"
#include "components/legacy/ZRStartupManager.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/DynamicAppIcon.h"
#include "components/ui/HelperHelper.h"
#include "components/ui/InAppNoticeFetcher.h"
#include "components/ui/NewsletterOnboardingController.h"
#include "components/ui/ProductLinks.h"
#include "components/ui/SampleCategories.h"
#include "components/ui/SampleDataGenerator.h"
#include "components/ui/SampleDataGeneratorConfig.h"
#include "components/ui/ScreenTimeOnboardingController.h"
#include "components/ui/SupportRequests.h"
#include "components/ui/SyncLoginController.h"
#include "components/ui/UpdateHandler.h"
#include "components/ui/WhatsNewWindowController.h"
#include "components/ui/ZelmorsImporter.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/UrlOpener.h"

#include "ZelmorVersion.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

using platform::workspace::RunningApplicationHandle;

// Usage events that must not be lost: sampled always, with the critical flag.
constexpr double kAlways = 1.0;
constexpr quint32 kCriticalEventFlags = 1;

constexpr std::chrono::milliseconds kPendingIntegrationDelay{500};
constexpr std::chrono::milliseconds kTerminationReplyDelay{2000};

const QString kRunCountKey = QStringLiteral("runCount");
const QString kSkipUpdateCheckKey = QStringLiteral("AppDelegate.doNotCheckForUpdatesWhenContactingSupport");
const QString kBackupSuffix = QStringLiteral(".zelmorsbackup");

QString localized(const char* text, const char* comment)
{
    return QCoreApplication::translate("AppDelegate", text, comment);
}

ZelmorLegacy::MainAppPreferences& preferences()
{
    return ZelmorLegacy::MainAppPreferences::sharedInstance();
}

// Where links go unless the program wires in the dispatch: a link is noted (its scheme and first part
// only, as links may carry tokens) and nothing else happens.
void logURLString(const QString& urlString)
{
    const QUrl url(urlString);
    qCInfo(lcZelmor).noquote() << "Link received:" << url.scheme() + QStringLiteral("://") + url.host() << "("
                               << urlString.size() << "characters )";
}

} // namespace

AppDelegate::Seams AppDelegate::Seams::system()
{
    Seams seams;
    seams.registerHelper = &ZelmorLegacy::ZRHelper::registerHelper;
    seams.migrateInvalidHelperLoginItems = &ZelmorLegacy::ZRStartupManager::migrateInvalidHelperLoginItems;
    seams.runningHelpers = [] { return ZelmorLegacy::ZRHelper::runningHelpers(); };
    seams.shortVersion = [](const RunningApplicationHandle& helper) -> std::optional<QString> {
        if (!helper || !helper->bundleURL || !helper->bundleURL->isLocalFile()) return std::nullopt;
        return ZelmorLegacy::ZRHelper::shortVersionOfBundle(helper->bundleURL->toLocalFile());
    };
    seams.helpers = ZelmorLegacy::ZRHelperRestart::systemSeams();
    seams.database = &ZelmorUI::DatabaseWrapper::sharedInstance;
    seams.handleURLString = &logURLString;
    seams.makeMainWindowController = [] { return std::make_unique<MainWindowController>(); };
    seams.whatsNewController = [] {
        return ZelmorUI::WhatsNewScreenHandler::sharedInstance().whatsNewController();
    };
    seams.makeScreenTimeElement = &ZelmorUI::ScreenTimeOnboardingController::makeForWhatsNewScreen;
    seams.hasPendingResumableIntegration =
        &ZelmorIntegrations::ResumableIntegrationSetup::hasPendingResumableIntegration;
    seams.resumeIntegrationSetup = &ZelmorIntegrations::ResumableIntegrationSetup::process;
    seams.flushAnalytics = &ZelmorLegacy::AnalyticsWrapper::flush;
    return seams;
}

AppDelegate::AppDelegate(Seams seams, QObject* parent) : QObject(parent), m_seams(std::move(seams))
{
    registerActions();
}

AppDelegate::~AppDelegate()
{
    // Windows first: their controllers may still tell this object they closed.
    m_mainWindowController.reset();
    m_preferencesController.reset();
    delete m_aboutPanel.data();
    if (auto* onboarding =
            qobject_cast<ZelmorUI::OnboardingWindowControllerV2*>(m_onboardingController.data()))
        onboarding->setDelegate(nullptr);
    delete m_onboardingController.data();
    if (m_preferencesControllerPanes) qDeleteAll(*m_preferencesControllerPanes);
}

AppDelegate* AppDelegate::shared()
{
    platform::ui::Application* application = platform::ui::Application::shared();
    return application ? dynamic_cast<AppDelegate*>(application->delegate()) : nullptr;
}

// --- Start-up ---------------------------------------------------------------

void AppDelegate::backUpPersistentDomain(const QString& domainName)
{
    const auto source = platform::UserDefaults::suite(domainName);
    if (!source) return;
    const QVariantMap values = source->dictionaryRepresentation();
    if (values.isEmpty()) return;
    const auto fallback =
        platform::UserDefaults::suite(domainName + ZelmorLegacy::PreferencesHolder::fallbackDomainSuffix());
    if (fallback && !fallback->setPersistentDomain(values))
        qCWarning(lcZelmor) << "Could not back up the preferences of" << domainName;
}

void AppDelegate::awakeFromNib()
{
    QStringList domains{ZelmorLegacy::MainAppPreferences::defaultsDomainName(),
                        ZelmorLegacy::HelperPreferences::defaultsDomainName()};
    // Both programs' settings may live in one suite: it is backed up once.
    domains.removeDuplicates();
    for (const QString& domain : std::as_const(domains))
        platform::DispatchQueue::global(platform::QualityOfService::Utility).async([domain] {
            backUpPersistentDomain(domain);
        });
    ZelmorLegacy::MainAppPreferences::sharedInstance();
    ZelmorLegacy::HelperPreferences::sharedInstance();
    ZelmorUI::HelperHelper::activateLogging();
    // Store errors reach the user as alerts.
    if (!ZelmorDatabase::ErrorLogger::sharedInstance().presenter())
        ZelmorDatabase::ErrorLogger::sharedInstance().setPresenter(
            std::make_shared<StoreErrorAlertPresenter>());
}

void AppDelegate::applicationWillFinishLaunching(platform::ui::Application&)
{
    // What the GetURL handler is on the desktop: the instance server, and the
    // first start's own arguments.
    if (m_instanceServer)
        connect(m_instanceServer, &platform::ui::SingleInstance::messageReceived, this,
                &AppDelegate::handleInstanceMessage);
    const platform::ui::InstanceMessage launch = std::exchange(m_launchMessage, {});
    for (const QString& link : launch.links)
        handleGetURL(link);
    if (!launch.files.isEmpty()) {
        const QStringList files = launch.files;
        m_workAfterFinishLaunching.append([this, files] { applicationOpenFiles(files); });
    }
    if (auto* guiApplication = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(guiApplication, &QGuiApplication::lastWindowClosed, this, &AppDelegate::scheduleQuitCheck);
}

void AppDelegate::handleGetURL(const QString& urlString)
{
    if (urlString.isEmpty()) return;
    auto dispatch = [this, urlString] {
        m_seams.database();
        m_seams.handleURLString(urlString);
    };
    if (m_didFinishLaunching)
        dispatch();
    else
        m_workAfterFinishLaunching.append(dispatch);
}

void AppDelegate::handleInstanceMessage(const platform::ui::InstanceMessage& message)
{
    qCInfo(lcZelmor).noquote() << "Handed over:" << message.links.size() << "links, files"
                               << message.files.join(QStringLiteral(", "));
    if (message.links.isEmpty() && message.files.isEmpty()) {
        raiseShownWindow();
        return;
    }
    for (const QString& link : message.links)
        handleGetURL(link);
    if (message.files.isEmpty()) return;
    if (m_didFinishLaunching)
        applicationOpenFiles(message.files);
    else
        m_workAfterFinishLaunching.append([this, files = message.files] { applicationOpenFiles(files); });
}

void AppDelegate::raiseShownWindow()
{
    if (m_onboardingController)
        m_onboardingController->showWindow();
    else if (m_mainWindowController)
        m_mainWindowController->showWindow();
    else if (m_didFinishLaunching)
        showMainWindow();
}

void AppDelegate::applicationDidFinishLaunching(platform::ui::Application&)
{
    m_seams.registerHelper();
    ZelmorUI::DynamicAppIcon::sharedInstance().startUpdating();
    if (const auto wrapper = m_seams.database()) {
        ZelmorUI::SampleDataSources sources = ZelmorUI::SampleDataGenerator::defaultSampleDataSources();
        sources.append(std::make_shared<ZelmorIntegrations::IntegrationsSampleDataSource>(
            ZelmorUI::sampleDataGeneratorConfig().integrations));
        try {
            wrapper->generateSampleDataIfNeeded(sources);
        } catch (const std::exception& error) {
            qCWarning(lcZelmor) << "No sample data:" << error.what();
        }
    }
    startTrackerAtLaunch();

    const qint64 previousRunCount = preferences().getInt(kRunCountKey).value_or(0);
    chooseFirstWindow(previousRunCount);
    QPointer<AppDelegate> self(this);
    platform::DispatchQueue::main().asyncAfter(kPendingIntegrationDelay, [self] {
        if (self) self->resumePendingIntegrationSetup();
    });
    ZelmorUI::WhatsNewScreenHandler::sharedInstance().updateLastLaunchedVersionNumbers();

    preferences().setInt(previousRunCount + 1, kRunCountKey);
    if (previousRunCount == 0)
        ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("AppDelegate.FirstLaunch"));

    const QDateTime now = platform::Clock::current().now();
    if (!preferences().firstLaunchAt()) preferences().setFirstLaunchAt(now);
    if (!preferences().firstLaunchAtDirect()) preferences().setFirstLaunchAtDirect(now);

    checkForInAppNotices();

    m_didFinishLaunching = true;
    if (m_seams.registerScriptingInterface) m_seams.registerScriptingInterface();
    const QList<std::function<void()>> work = std::exchange(m_workAfterFinishLaunching, {});
    for (const auto& block : work)
        block();
}

QList<RunningApplicationHandle> AppDelegate::runningCurrentHelpers() const
{
    QList<RunningApplicationHandle> current;
    for (const RunningApplicationHandle& helper : m_seams.runningHelpers()) {
        if (!helper || !helper->bundleURL) continue;
        const std::optional<QString> version = m_seams.shortVersion(helper);
        if (version && !version->startsWith(QStringLiteral("1."))) current.append(helper);
    }
    return current;
}

void AppDelegate::startTrackerAtLaunch()
{
    const bool migrated = m_seams.migrateInvalidHelperLoginItems();
    const QList<RunningApplicationHandle> running = runningCurrentHelpers();
    if (migrated) {
        // A new tracker beside an old one would meet its lock and quit: the new
        // one starts once the old ones have gone.
        ZelmorLegacy::ZRHelperRestart::terminateThenStart(running, {}, m_seams.helpers);
    } else if (running.isEmpty()) {
        m_seams.helpers.startHelper();
    }
}

void AppDelegate::chooseFirstWindow(qint64 previousRunCount)
{
    if (!preferences().onboardingHasCompleted()) {
        ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("AppDelegate.onboardingStarted"), {}, kAlways,
                                                 kCriticalEventFlags);
        showOnboardingWindow(false, std::nullopt);
        return;
    }
    if (std::optional<ZelmorUI::WhatsNewScreenHandler::Content> whatsNew = m_seams.whatsNewController()) {
        if (auto* pages = std::get_if<QList<platform::ui::ViewController*>>(&*whatsNew)) {
            showOnboardingWindow(true, *pages);
            return;
        }
        if (auto* controller = std::get<ZelmorUI::WhatsNewWindowController*>(*whatsNew)) {
            QPointer<AppDelegate> self(this);
            controller->setCompletionAction([self] {
                if (self) self->finishWhatsNewWindow();
            });
            presentOnboardingController(controller);
            return;
        }
    }
    if (previousRunCount == 1 && !m_seams.hasPendingResumableIntegration()) {
        if (platform::ui::ViewController* screenTime = m_seams.makeScreenTimeElement()) {
            showOnboardingWindow(true, QList<platform::ui::ViewController*>{screenTime});
            return;
        }
    }
    showMainWindow();
}

void AppDelegate::showMainWindow()
{
    if (m_mainWindowController || m_isTerminating) return;
    if (const auto wrapper = m_seams.database())
        if (wrapper->db()) ZelmorUI::SampleCategories::createSampleEntitiesIfNeeded(*wrapper->db());
    postFlushRequest();
    ZelmorUI::UpdateHandler::sharedInstance();
    m_mainWindowController = m_seams.makeMainWindowController();
    if (!m_mainWindowController) return;
    m_mainWindowController->setMainMenu(&mainMenu());
    m_mainWindowController->showWindow();
}

void AppDelegate::postFlushRequest()
{
    platform::NotificationCenter::defaultCenter().post(
        ZelmorUI::DatabaseWrapper::FlushRequestedNotification());
}

void AppDelegate::resumePendingIntegrationSetup()
{
    const auto wrapper = m_seams.database();
    if (!wrapper || !wrapper->db()) return;
    std::optional<ZelmorIntegrations::ResumableIntegrationSetup::Effect> effect;
    try {
        effect = m_seams.resumeIntegrationSetup(*wrapper->db());
    } catch (const ZelmorDatabase::StoreError& error) {
        ZelmorDatabase::StoreError located = error;
        located.setLocation(QStringLiteral(__FILE__), __LINE__);
        ZelmorDatabase::ErrorLogger::sharedInstance().presentOnMainThread(located, false);
        return;
    }
    if (!effect) return;
    if (IntegrationsPreferencesViewController* pane = showIntegrationsPreferencePane())
        pane->showIntegration(effect->descriptor);
}

void AppDelegate::checkForInAppNotices()
{
    // The key's sense is inverted: notices are looked for only while it is off.
    if (preferences().inAppNoticesEnabled()) return;
    const QString bundleIdentifier = QStringLiteral("info.vantorex.Zelmor2");
    auto& fetcher = ZelmorUI::InAppNoticeFetcher::sharedInstance();
    fetcher.setNoticesURL(QUrl(ZelmorUI::ProductLinks::noticesBaseAddress() +
                               QStringLiteral("notifications/") + bundleIdentifier +
                               QStringLiteral(".plist")));
    fetcher.setShowsNoticesOnFirstLaunch(true);
    fetcher.checkForNotices();
}

void AppDelegate::flushAnalytics()
{
    if (m_seams.flushAnalytics) m_seams.flushAnalytics();
}

// --- Termination ------------------------------------------------------------

platform::ui::TerminateReply AppDelegate::applicationShouldTerminate(platform::ui::Application& application)
{
    if (preferences().onboardingHasCompleted()) return platform::ui::TerminateReply::now;
    m_isTerminating = true;
    ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("AppDelegate.terminatingDuringOnboarding"), {},
                                             kAlways, kCriticalEventFlags);
    if (m_onboardingController) m_onboardingController->close();
    flushAnalytics();
    // Time for the usage events to leave before the process ends.
    QPointer<platform::ui::Application> target(&application);
    platform::DispatchQueue::main().asyncAfter(kTerminationReplyDelay, [target] {
        if (target) target->replyToApplicationShouldTerminate(true);
    });
    return platform::ui::TerminateReply::later;
}

void AppDelegate::applicationWillTerminate(platform::ui::Application&)
{
    m_isTerminating = true;
    postFlushRequest();
}

void AppDelegate::applicationMustTerminateAtOnce(platform::ui::Application&)
{
    flushAnalytics();
}

void AppDelegate::scheduleQuitCheck()
{
    // On the next turn, so that a window that replaces another (onboarding and the
    // main window) is shown by then and nothing quits.
    QTimer::singleShot(0, this, [this] {
        if (m_isTerminating || !applicationShouldTerminateAfterLastWindowClosed()) return;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->isWindow() &&
                !(widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip))
                return;
        if (platform::ui::Application* application = platform::ui::Application::shared())
            application->terminate();
    });
}

// --- Onboarding-style window --------------------------------------------------

void AppDelegate::showOnboardingWindow(bool closable,
                                       const std::optional<QList<platform::ui::ViewController*>>& pages)
{
    auto* controller =
        new ZelmorUI::OnboardingWindowControllerV2(QStringLiteral("OnboardingWindowControllerV2"), this);
    if (pages) controller->setViewControllers(*pages);
    controller->setDelegate(this);
    controller->setClosable(closable);
    presentOnboardingController(controller);
}

void AppDelegate::presentOnboardingController(platform::ui::WindowController* controller)
{
    if (!controller) return;
    m_hasShownOnboarding = true;
    if (m_mainWindowController) {
        m_mainWindowController->close();
        // Not deleted here: this may run inside one of its own commands.
        m_mainWindowController.release()->deleteLater();
    }
    controller->setParent(this);
    controller->showWindow();
    if (m_onboardingController && m_onboardingController != controller) m_onboardingController->deleteLater();
    m_onboardingController = controller;

    // Centred on the visible part of its screen by its content size, the top-left
    // corner on whole pixels.
    QWidget* window = controller->window();
    QScreen* screen = window ? window->screen() : nullptr;
    if (!window || !screen) return;
    if (window->layout()) window->layout()->activate();
    const QRect visible = screen->availableGeometry();
    const QSize content = window->size();
    window->move(int(std::floor(visible.x() + (visible.width() - content.width()) * 0.5)),
                 int(std::floor(visible.y() + (visible.height() - content.height()) * 0.5)));
}

void AppDelegate::finishWhatsNewWindow()
{
    showMainWindow();
    releaseOnboardingController();
}

void AppDelegate::releaseOnboardingController()
{
    if (m_onboardingController) m_onboardingController->deleteLater();
    m_onboardingController = nullptr;
}

void AppDelegate::onboardingWindowDidClose(ZelmorUI::OnboardingWindowControllerV2*, bool completed,
                                           const QVariantMap& attributes)
{
    if (!preferences().onboardingHasCompleted()) {
        ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("AppDelegate.initialOnboardingClosed"),
                                                 attributes, kAlways, kCriticalEventFlags);
        if (completed) {
            ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("AppDelegate.initialOnboardingCompleted"),
                                                     attributes, kAlways, kCriticalEventFlags);
            preferences().setOnboardingHasCompleted(true);
            flushAnalytics();
        } else {
            ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("AppDelegate.initialOnboardingAbandoned"),
                                                     attributes, kAlways, kCriticalEventFlags);
            if (!m_isTerminating) flushAnalytics();
        }
    }
    showMainWindow();
    releaseOnboardingController();
}

void AppDelegate::showSyncLoginForm()
{
    if (m_onboardingController) return;
    const auto wrapper = m_seams.database();
    showOnboardingWindow(true, QList<platform::ui::ViewController*>{new ZelmorUI::SyncLoginController(
                                   wrapper ? &wrapper->syncManager() : nullptr,
                                   QStringLiteral("showSyncLoginForm"), std::nullopt)});
}

// --- Commands -----------------------------------------------------------------

QString AppDelegate::openWebsiteAddress()
{
    return ZelmorUI::ProductLinks::websiteURL(
               {}, QStringLiteral("?utm_source=app&utm_campaign=openWebsite&utm_medium=link"))
        .toString();
}

QString AppDelegate::helpAddress()
{
    return ZelmorUI::ProductLinks::baseHelpURL() +
           QStringLiteral("?utm_source=app&utm_campaign=showHelp&utm_medium=link");
}

void AppDelegate::registerActions()
{
    addAction(QStringLiteral("startHelper:"), [this](QObject*) { m_seams.helpers.startHelper(); });
    addAction(QStringLiteral("showPreferences:"), [this](QObject*) {
        preferencesController().show();
        if (QWidget* window = preferencesController().window())
            if (QScreen* screen = window->screen()) {
                QRect frame = window->frameGeometry();
                frame.moveCenter(screen->availableGeometry().center());
                window->move(frame.topLeft());
            }
    });
    addAction(QStringLiteral("openWebsite:"), [this](QObject*) { openURLString(openWebsiteAddress()); });
    addAction(QStringLiteral("showHelp:"), [this](QObject*) { openURLString(helpAddress()); });
    addAction(QStringLiteral("contactSupport:"), [this](QObject*) { contactSupport(); });
    addAction(QStringLiteral("showQuickStartGuide:"), [this](QObject*) {
        openURLString(ZelmorUI::NewsletterOnboardingController::quickStartGuideURL().toString());
    });
    const QList<std::pair<QString, QString>> webHelp{
        {QStringLiteral("showWebAppHelp:"), QStringLiteral("/appHelp/webApp")},
        {QStringLiteral("showWebAPIHelp:"), QStringLiteral("/appHelp/webAPI")},
        {QStringLiteral("showZapierHelp:"), QStringLiteral("/appHelp/zapier")}};
    for (const auto& [action, path] : webHelp)
        addAction(action, [this, path = path](QObject*) {
            openURLString(ZelmorUI::ProductLinks::websiteURL(path).toString());
        });
    addAction(QStringLiteral("showAboutPanel:"), [this](QObject*) { showAboutPanel(); });
    addAction(QStringLiteral("checkForUpdates:"), [](QObject*) {
        if (auto* updater = ZelmorUI::UpdateHandler::sharedInstance().updater()) updater->checkForUpdates();
    });
    addAction(QStringLiteral("showOnboarding:"), [this](QObject*) {
        if (!m_onboardingController) showOnboardingWindow(true, std::nullopt);
    });
    addAction(QStringLiteral("showNewsletterSignupForm:"), [this](QObject*) {
        if (!m_onboardingController)
            showOnboardingWindow(
                true, QList<platform::ui::ViewController*>{new ZelmorUI::NewsletterOnboardingController});
    });
    addAction(QStringLiteral("showSyncLoginForm:"), [this](QObject*) { showSyncLoginForm(); });
    addAction(QStringLiteral("terminate:"), [](QObject*) {
        if (platform::ui::Application* application = platform::ui::Application::shared())
            application->terminate();
    });
}

bool AppDelegate::validateMenuItem(platform::ui::MenuItem& item)
{
    const QString action = item.action();
    if (action == QStringLiteral("startHelper:")) return runningCurrentHelpers().isEmpty();
    if (action == QStringLiteral("checkForUpdates:")) {
        auto& updates = ZelmorUI::UpdateHandler::sharedInstance();
        item.setHidden(updates.userDriver() == nullptr);
        return updates.updater() && updates.updater()->canCheckForUpdates();
    }
    if (action == QStringLiteral("showOnboarding:") || action == QStringLiteral("showNewsletterSignupForm:"))
        return m_onboardingController.isNull();
    if (action == QStringLiteral("showWebAppHelp:") || action == QStringLiteral("showWebAPIHelp:") ||
        action == QStringLiteral("showZapierHelp:")) {
        item.setHidden(false);
        return true;
    }
    return true;
}

void AppDelegate::openURLString(const QString& string)
{
    const QUrl url(string, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) return;
    platform::ui::UrlOpener::openLink(url);
}

void AppDelegate::contactSupport()
{
    if (!preferences().getBool(kSkipUpdateCheckKey).value_or(false))
        if (auto* updater = ZelmorUI::UpdateHandler::sharedInstance().updater())
            updater->checkForUpdatesInBackground();
    ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("AppDelegate.createSupportRequest"));
    ZelmorUI::SupportRequests::sharedInstance().createRequest(std::nullopt, std::nullopt, {}, std::nullopt);
}

void AppDelegate::showAboutPanel()
{
    if (m_aboutPanel) {
        m_aboutPanel->show();
        m_aboutPanel->raise();
        m_aboutPanel->activateWindow();
        return;
    }
    QFile file(QStringLiteral(":/zelmor/Credits.html"));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray data = file.readAll();
    if (data.isEmpty()) return;

    auto* dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("AboutPanel"));
    dialog->setWindowTitle(localized("About Zelmor", "Title of the About window."));
    auto* layout = new QVBoxLayout(dialog);
    auto* name = new QLabel(QStringLiteral("Zelmor"));
    QFont font = name->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.5);
    name->setFont(font);
    auto* version =
        new QLabel(localized("Version %1 (%2)", "Version line of the About window.")
                       .arg(QStringLiteral(ZELMOR_VERSION_STRING), QStringLiteral(ZELMOR_BUILD_NUMBER)));
    auto* credits = new QTextBrowser;
    credits->setObjectName(QStringLiteral("credits"));
    credits->setOpenLinks(false);
    credits->setHtml(QString::fromUtf8(data));
    // The credits follow the light or dark palette.
    QTextCursor cursor(credits->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(dialog->palette().color(QPalette::WindowText));
    cursor.mergeCharFormat(format);
    connect(credits, &QTextBrowser::anchorClicked, dialog,
            [](const QUrl& url) { platform::ui::UrlOpener::openLink(url); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(credits, 1);
    layout->addWidget(buttons);
    dialog->resize(420, 360);
    m_aboutPanel = dialog;
    dialog->show();
}

void AppDelegate::applicationOpenFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        if (path.endsWith(kBackupSuffix)) {
            importBackup(path);
            return;
        }
}

void AppDelegate::importBackup(const QString& path)
{
    QVariant success;
    if (const auto wrapper = m_seams.database(); wrapper && wrapper->db()) {
        const bool imported = wrapper->db()->mutateOrPresentError(
            __FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& mutator) {
                ZelmorUI::ZelmorsImporter::importFromPackage(mutator, path);
            });
        success = imported;
        if (imported) {
            platform::ui::Alert alert;
            alert.alertStyle = platform::ui::Alert::Style::informational;
            alert.messageText = localized("Data Imported", "When an import has succeeded - alert title.");
            alert.informativeText = localized("Your Zelmors backup has been imported successfully.",
                                              "When an import has succeeded - alert message.");
            alert.runModal();
        }
    }
    ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("AppDelegate.ZelmorsImporter.importFromPackage"),
                                             {{QStringLiteral("success"), success}}, kAlways, 0);
}

// --- Preferences window -----------------------------------------------------------

const QList<platform::ui::ViewController*>& AppDelegate::preferencesControllerPanes()
{
    if (!m_preferencesControllerPanes) {
        const auto wrapper = m_seams.database();
        std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db = wrapper ? wrapper->db() : nullptr;
        m_preferencesControllerPanes = QList<platform::ui::ViewController*>{
            new GeneralPreferencesViewController,
            new MenuItemPreferencesViewController,
            new AdvancedPreferencesViewController,
            new IntegrationsPreferencesViewController,
            new CalendarPreferencesViewController,
            new ProjectRuleOrderViewController(db),
            new ExclusionsPreferencesViewController(db),
            new SyncPreferencesController(wrapper ? &wrapper->syncManager() : nullptr, this),
        };
    }
    return *m_preferencesControllerPanes;
}

PreferencesWindowControllerWithUndo& AppDelegate::preferencesController()
{
    if (!m_preferencesController)
        m_preferencesController =
            std::make_unique<PreferencesWindowControllerWithUndo>(preferencesControllerPanes());
    return *m_preferencesController;
}

bool AppDelegate::showPreferencePane(platform::ui::ViewController* pane)
{
    auto* preferencePane = dynamic_cast<platform::ui::PreferencePane*>(pane);
    if (!preferencePane) return false;
    preferencesController().show(preferencePane->preferenceIdentifier());
    return preferencesController().selectedPaneIdentifier() == preferencePane->preferenceIdentifier();
}

IntegrationsPreferencesViewController* AppDelegate::showIntegrationsPreferencePane()
{
    return showPreferencePane<IntegrationsPreferencesViewController>();
}

platform::ui::Menu& AppDelegate::mainMenu()
{
    if (!m_mainMenu) m_mainMenu = MainMenu::make();
    return *m_mainMenu;
}
