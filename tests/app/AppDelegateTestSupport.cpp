#include "tests/app/AppDelegateTestSupport.h"

#include "components/ui/DatabaseWrapper.h"
#include "components/ui/InAppNoticeFetcher.h"
#include "platform/ui/Alert.h"
#include "platform/ui/UrlOpener.h"

namespace apptest {

using platform::workspace::RunningApplicationHandle;

RunningApplicationHandle tracker(pid_t pid)
{
    platform::workspace::RunningApplication application;
    application.processIdentifier = pid;
    application.bundleURL = QUrl::fromLocalFile(QStringLiteral("/opt/zelmor/%1").arg(pid));
    return platform::workspace::makeRunningApplication(application);
}

AppDelegate::Seams Fakes::seams()
{
    AppDelegate::Seams seams;
    seams.registerHelper = [this] { ++registrations; };
    seams.migrateInvalidHelperLoginItems = [this] { return migrated; };
    seams.runningHelpers = [this] {
        QList<RunningApplicationHandle> running;
        for (const auto& helper : helpers)
            if (!exited.contains(helper->processIdentifier)) running.append(helper);
        return running;
    };
    seams.shortVersion = [this](const RunningApplicationHandle& helper) -> std::optional<QString> {
        const auto found = versions.find(helper->processIdentifier);
        if (found == versions.end()) return std::nullopt;
        return found->second;
    };
    seams.helpers.terminate = [this](const RunningApplicationHandle& helper) {
        signalled.append(helper->processIdentifier);
        return true;
    };
    // A signalled tracker takes a few looks to go, unless it never quits.
    seams.helpers.isStillRunning = [this](const RunningApplicationHandle& helper) {
        const pid_t pid = helper->processIdentifier;
        if (signalled.contains(pid) && !neverExit.contains(pid) && ++looks[pid] > looksBeforeExit)
            exited.insert(pid);
        return !exited.contains(pid);
    };
    seams.helpers.startHelper = [this] {
        // A start while an old tracker still runs is what must not happen.
        for (const auto& helper : helpers)
            EXPECT_TRUE(exited.contains(helper->processIdentifier) ||
                        !signalled.contains(helper->processIdentifier));
        ++starts;
        return true;
    };
    seams.database = [this] { return database; };
    seams.handleURLString = [this](const QString& link) {
        links.append(link);
        windowsAtLinks.append(delegate && delegate->mainWindowController()   ? QStringLiteral("main")
                              : delegate && delegate->onboardingController() ? QStringLiteral("onboarding")
                                                                             : QStringLiteral("none"));
    };
    seams.makeMainWindowController = [this] {
        ++windowsMade;
        return std::make_unique<MainWindowController>();
    };
    seams.whatsNewController = [this] { return whatsNew(); };
    seams.makeScreenTimeElement = [this] { return screenTime(); };
    seams.hasPendingResumableIntegration = [] { return false; };
    seams.resumeIntegrationSetup = [this](ZelmorDatabase::PotentiallyMutableDatabase&) { return resume(); };
    seams.flushAnalytics = [this] { ++flushes; };
    return seams;
}

AppDelegateTest::AppDelegateTest()
{
    previousClock = platform::Clock::setCurrent(&clock);
    platform::ui::Alert::setPresenter(alerts);
    platform::ui::UrlOpener::setBackend(opened);
    ZelmorLegacy::AnalyticsWrapper::setTestSink(
        [this](const ZelmorLegacy::AnalyticsWrapper::Event& event) { events.append(event); });
    ZelmorUI::InAppNoticeFetcher::sharedInstance().reset();
}

AppDelegateTest::~AppDelegateTest()
{
    delegate.reset();
    drainEvents();
    ZelmorLegacy::AnalyticsWrapper::setTestSink({});
    platform::ui::UrlOpener::setBackend(nullptr);
    platform::ui::Alert::setPresenter(nullptr);
    platform::Clock::setCurrent(previousClock);
}

AppDelegate& AppDelegateTest::makeDelegate()
{
    if (delegate) {
        delegate.reset();
        drainEvents();
    }
    delegate = std::make_unique<AppDelegate>(fakes.seams());
    fakes.delegate = delegate.get();
    application->setDelegate(delegate.get());
    return *delegate;
}

void AppDelegateTest::launch(const QStringList& linksDuringLaunch)
{
    AppDelegate& d = delegate ? *delegate : makeDelegate();
    d.awakeFromNib();
    d.applicationWillFinishLaunching(*application);
    for (const QString& link : linksDuringLaunch)
        d.handleGetURL(link);
    d.applicationDidFinishLaunching(*application);
    drainEvents();
}

void AppDelegateTest::drainEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void AppDelegateTest::pass(std::chrono::milliseconds total)
{
    using namespace std::chrono_literals;
    drainEvents();
    for (auto passed = 0ms; passed < total; passed += 50ms) {
        delays.advance(std::min(50ms, total - passed));
        drainEvents();
    }
}

QStringList AppDelegateTest::eventNames() const
{
    QStringList names;
    for (const auto& e : events)
        names.append(e.name);
    return names;
}

const ZelmorLegacy::AnalyticsWrapper::Event* AppDelegateTest::event(const QString& name) const
{
    for (const auto& e : events)
        if (e.name == name) return &e;
    return nullptr;
}

ZelmorUI::OnboardingWindowControllerV2* AppDelegateTest::onboarding() const
{
    return delegate ? qobject_cast<ZelmorUI::OnboardingWindowControllerV2*>(delegate->onboardingController())
                    : nullptr;
}

} // namespace apptest
