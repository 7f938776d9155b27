#include "tests/app/AppDelegateTestSupport.h"

#include "app/preferences/IntegrationsPreferencesViewController.h"
#include "app/preferences/PreferencesWindowControllerWithUndo.h"
#include "components/database/StoreError.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/InAppNoticeFetcher.h"
#include "components/ui/WhatsNewWindowController.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <QApplication>

using namespace std::chrono_literals;
using apptest::AppDelegateTest;
using apptest::tracker;
using ZelmorLegacy::MainAppPreferences;

namespace {

MainAppPreferences& prefs()
{
    return MainAppPreferences::sharedInstance();
}

// A launch after onboarding was done, at the given run count.
void completedBefore(qint64 runCount)
{
    prefs().setOnboardingHasCompleted(true);
    prefs().setRunCount(runCount);
}

} // namespace

TEST_F(AppDelegateTest, FirstLaunchShowsOnboardingThatCannotBeClosedAndCountsTheLaunch)
{
    launch();

    ASSERT_NE(onboarding(), nullptr);
    EXPECT_FALSE(onboarding()->isClosable());
    EXPECT_FALSE(onboarding()->window()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(onboarding()->window()->isVisible());
    EXPECT_FALSE(onboarding()->performClose());
    EXPECT_TRUE(onboarding()->window()->isVisible());
    EXPECT_EQ(delegate->mainWindowController(), nullptr);
    EXPECT_EQ(fakes.windowsMade, 0);

    const auto* started = event(QStringLiteral("AppDelegate.onboardingStarted"));
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->samplingFrequency, 1.0);
    EXPECT_EQ(started->flags, 1u);
    EXPECT_TRUE(eventNames().contains(QStringLiteral("AppDelegate.FirstLaunch")));
    EXPECT_EQ(prefs().runCount(), 1);
    EXPECT_EQ(prefs().firstLaunchAt(), clock.now());
    EXPECT_EQ(prefs().firstLaunchAtDirect(), clock.now());
    EXPECT_EQ(fakes.registrations, 1);
    EXPECT_TRUE(delegate->didFinishLaunching());
}

TEST_F(AppDelegateTest, LaterLaunchKeepsTheFirstLaunchDatesAndLogsNoFirstLaunch)
{
    const QDateTime earlier = clock.now().addDays(-30);
    completedBefore(4);
    prefs().setFirstLaunchAt(earlier);
    launch();

    EXPECT_NE(delegate->mainWindowController(), nullptr);
    EXPECT_EQ(prefs().runCount(), 5);
    EXPECT_EQ(prefs().firstLaunchAt(), earlier);
    // Each date is filled on its own.
    EXPECT_EQ(prefs().firstLaunchAtDirect(), clock.now());
    EXPECT_FALSE(eventNames().contains(QStringLiteral("AppDelegate.FirstLaunch")));
    EXPECT_FALSE(eventNames().contains(QStringLiteral("AppDelegate.onboardingStarted")));
}

TEST_F(AppDelegateTest, ScreenTimeIsOfferedAtTheSecondLaunchOnly)
{
    int offers = 0;
    fakes.screenTime = [&] {
        ++offers;
        auto* page = new platform::ui::ViewController;
        page->setObjectName(QStringLiteral("screenTime"));
        return page;
    };
    struct Case {
        qint64 previousRunCount;
        bool offered;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{0, false}}) {
        SCOPED_TRACE(c.previousRunCount);
        completedBefore(c.previousRunCount);
        offers = 0;
        makeDelegate();
        launch();
        if (c.offered) {
            ASSERT_NE(onboarding(), nullptr);
            EXPECT_TRUE(onboarding()->isClosable());
            ASSERT_EQ(onboarding()->viewControllers().size(), 1);
            EXPECT_EQ(onboarding()->viewControllers().front()->objectName(), QStringLiteral("screenTime"));
            EXPECT_EQ(delegate->mainWindowController(), nullptr);
        } else {
            EXPECT_EQ(delegate->onboardingController(), nullptr);
            EXPECT_NE(delegate->mainWindowController(), nullptr);
        }
    }

    // The shipped program has no Screen Time records to offer on Linux.
    completedBefore(1);
    delegate.reset();
    drainEvents();
    delegate = std::make_unique<AppDelegate>([&] {
        AppDelegate::Seams seams = fakes.seams();
        seams.makeScreenTimeElement = AppDelegate::Seams::system().makeScreenTimeElement;
        return seams;
    }());
    fakes.delegate = delegate.get();
    application->setDelegate(delegate.get());
    launch();
    EXPECT_EQ(delegate->onboardingController(), nullptr);
    EXPECT_NE(delegate->mainWindowController(), nullptr);
}

TEST_F(AppDelegateTest, WhatsNewWindowOfItsOwnBringsTheMainWindowBackWhenFinished)
{
    completedBefore(3);
    QPointer<ZelmorUI::WhatsNewWindowController> whatsNew = new ZelmorUI::WhatsNewWindowController;
    fakes.whatsNew = [&]() -> std::optional<ZelmorUI::WhatsNewScreenHandler::Content> {
        return whatsNew.data();
    };
    launch();

    EXPECT_EQ(delegate->onboardingController(), whatsNew.data());
    EXPECT_EQ(delegate->mainWindowController(), nullptr);
    whatsNew->finish();
    EXPECT_NE(delegate->mainWindowController(), nullptr);
    EXPECT_EQ(delegate->onboardingController(), nullptr);
}

TEST_F(AppDelegateTest, TrackerStartAtLaunch)
{
    struct Case {
        const char* name;
        bool migrated;
        QList<std::pair<pid_t, QString>> running;
        QSet<pid_t> neverExit;
        QList<pid_t> signalled;
        int starts;
    };
    const QList<Case> cases{
        {"migrated, two current trackers: both asked to quit, one start after they exit",
         true,
         {{101, QStringLiteral("2.0.0")}, {102, QStringLiteral("2.0.1")}},
         {},
         {101, 102},
         1},
        {"only a 1.9 tracker: started beside it, the old one untouched",
         false,
         {{201, QStringLiteral("1.9")}},
         {},
         {},
         1},
        {"migrated, only a 1.9 tracker: untouched, started",
         true,
         {{211, QStringLiteral("1.9.3")}},
         {},
         {},
         1},
        {"migrated, one that never exits: no start", true, {{301, QStringLiteral("2.0.0")}}, {301}, {301}, 0},
        {"a current tracker runs: nothing to do", false, {{401, QStringLiteral("2.0.0")}}, {}, {}, 0},
        {"a tracker whose version cannot be read counts as none", false, {{501, QString()}}, {}, {}, 1},
        {"none runs: started", false, {}, {}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes = {};
        fakes.migrated = c.migrated;
        fakes.neverExit = c.neverExit;
        for (const auto& [pid, version] : c.running) {
            fakes.helpers.append(tracker(pid));
            if (!version.isEmpty()) fakes.versions[pid] = version;
        }
        completedBefore(3);
        makeDelegate();
        launch();
        EXPECT_EQ(fakes.signalled, c.signalled);
        // Never at once while an old one may still hold the recording lock.
        if (!c.signalled.isEmpty()) {
            EXPECT_EQ(fakes.starts, 0);
        }
        pass(6s);
        EXPECT_EQ(fakes.starts, c.starts);
        delays.discardPending();
    }
}

TEST_F(AppDelegateTest, LinksDuringLaunchRunInOrderOnceTheFirstWindowExists)
{
    completedBefore(3);
    launch({QStringLiteral("zelmor2://first"), QStringLiteral("zelmor2://second")});
    EXPECT_EQ(fakes.links,
              (QStringList{QStringLiteral("zelmor2://first"), QStringLiteral("zelmor2://second")}));
    EXPECT_EQ(fakes.windowsAtLinks, (QStringList{QStringLiteral("main"), QStringLiteral("main")}));

    delegate->handleGetURL(QStringLiteral("zelmor2://third"));
    EXPECT_EQ(fakes.links.size(), 3);
    EXPECT_EQ(fakes.links.last(), QStringLiteral("zelmor2://third"));
}

TEST_F(AppDelegateTest, LaunchArgumentsAndHandedOverFilesWaitForTheEndOfLaunch)
{
    completedBefore(3);
    AppDelegate& d = makeDelegate();
    d.setLaunchMessage({{QStringLiteral("zelmor2://fromArguments")}, {QStringLiteral("/tmp/a.txt")}});
    launch({QStringLiteral("zelmor2://later")});
    EXPECT_EQ(fakes.links,
              (QStringList{QStringLiteral("zelmor2://fromArguments"), QStringLiteral("zelmor2://later")}));
    EXPECT_EQ(fakes.windowsAtLinks.first(), QStringLiteral("main"));
}

TEST_F(AppDelegateTest, AnEmptyHandOverRaisesTheShownWindow)
{
    completedBefore(3);
    launch();
    delegate->mainWindowController()->window()->hide();
    delegate->handleInstanceMessage({});
    EXPECT_TRUE(delegate->mainWindowController()->window()->isVisible());
    EXPECT_EQ(fakes.windowsMade, 1);
}

TEST_F(AppDelegateTest, QuitDuringOnboardingIsConfirmedAfterTwoSeconds)
{
    launch();
    ASSERT_NE(onboarding(), nullptr);
    const int flushesBefore = fakes.flushes;
    application->terminate();

    EXPECT_TRUE(application->isTerminationPending());
    EXPECT_TRUE(delegate->isTerminating());
    EXPECT_TRUE(eventNames().contains(QStringLiteral("AppDelegate.terminatingDuringOnboarding")));
    // The onboarding window closed without bringing the main window back, and
    // only the termination flushed.
    EXPECT_EQ(delegate->onboardingController(), nullptr);
    EXPECT_EQ(delegate->mainWindowController(), nullptr);
    EXPECT_EQ(fakes.windowsMade, 0);
    EXPECT_EQ(fakes.flushes, flushesBefore + 1);
    EXPECT_TRUE(eventNames().contains(QStringLiteral("AppDelegate.initialOnboardingAbandoned")));

    pass(1950ms);
    EXPECT_FALSE(application->isTerminating());
    pass(100ms);
    EXPECT_TRUE(application->isTerminating());
}

TEST_F(AppDelegateTest, QuitAfterOnboardingIsAtOnce)
{
    completedBefore(3);
    launch();
    application->terminate();
    EXPECT_TRUE(application->isTerminating());
    EXPECT_TRUE(delegate->isTerminating());
    EXPECT_FALSE(eventNames().contains(QStringLiteral("AppDelegate.terminatingDuringOnboarding")));
}

TEST_F(AppDelegateTest, OneMainWindowAndNoneOnceTerminating)
{
    completedBefore(3);
    launch();
    MainWindowController* first = delegate->mainWindowController();
    delegate->showMainWindow();
    EXPECT_EQ(delegate->mainWindowController(), first);
    EXPECT_EQ(fakes.windowsMade, 1);

    makeDelegate();
    delegate->applicationWillTerminate(*application);
    delegate->showMainWindow();
    EXPECT_EQ(delegate->mainWindowController(), nullptr);
    EXPECT_EQ(fakes.windowsMade, 1);
}

TEST_F(AppDelegateTest, SwappingMainAndOnboardingWindowsNeverQuits)
{
    completedBefore(3);
    launch();
    // The main window closes before the onboarding window shows: for a moment no
    // window is open.
    delegate->perform(QStringLiteral("showOnboarding:"), nullptr);
    ASSERT_NE(onboarding(), nullptr);
    Q_EMIT qApp->lastWindowClosed();
    drainEvents();
    EXPECT_FALSE(application->isTerminating());

    onboarding()->finish(true);
    drainEvents();
    ASSERT_NE(delegate->mainWindowController(), nullptr);
    EXPECT_FALSE(application->isTerminating());

    // Closing the last window quits.
    delegate->mainWindowController()->close();
    Q_EMIT qApp->lastWindowClosed();
    drainEvents();
    EXPECT_TRUE(application->isTerminating());
}

TEST_F(AppDelegateTest, InAppNoticesAreCheckedOnlyWhileTheirKeyIsOff)
{
    auto& fetcher = ZelmorUI::InAppNoticeFetcher::sharedInstance();
    completedBefore(3);
    launch();
    ASSERT_TRUE(fetcher.noticesURL());
    EXPECT_EQ(fetcher.noticesURL()->scheme(), QStringLiteral("https"));
    EXPECT_TRUE(
        fetcher.noticesURL()->path().endsWith(QStringLiteral("/notifications/info.vantorex.Zelmor2.plist")));
    EXPECT_TRUE(fetcher.showsNoticesOnFirstLaunch());
    EXPECT_EQ(fetcher.checkCount(), 1);

    fetcher.reset();
    prefs().setInAppNoticesEnabled(true);
    makeDelegate();
    launch();
    EXPECT_FALSE(fetcher.noticesURL());
    EXPECT_EQ(fetcher.checkCount(), 0);
}

TEST_F(AppDelegateTest, APendingIntegrationSetUpResumesHalfASecondAfterLaunch)
{
    completedBefore(3);
    fakes.database =
        ZelmorUI::DatabaseWrapper::open(zelmor::test::testHome() + QStringLiteral("/data/Zelmor.sqlite"));
    int resumed = 0;
    fakes.resume = [&]() -> std::optional<ZelmorIntegrations::ResumableIntegrationSetup::Effect> {
        ++resumed;
        return ZelmorIntegrations::ResumableIntegrationSetup::Effect{QStringLiteral("reminders")};
    };
    launch();
    pass(450ms);
    EXPECT_EQ(resumed, 0);
    pass(100ms);
    ASSERT_EQ(resumed, 1);
    auto* pane = delegate->showIntegrationsPreferencePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->shownIntegrationDescriptor(), QStringLiteral("reminders"));
    EXPECT_TRUE(delegate->preferencesController().window()->isVisible());
}

TEST_F(AppDelegateTest, AFailedIntegrationSetUpIsPresentedAndLaunchGoesOn)
{
    completedBefore(3);
    fakes.database =
        ZelmorUI::DatabaseWrapper::open(zelmor::test::testHome() + QStringLiteral("/data/Zelmor.sqlite"));
    fakes.resume = []() -> std::optional<ZelmorIntegrations::ResumableIntegrationSetup::Effect> {
        throw ZelmorDatabase::StoreError::writeFailed(QStringLiteral("disk full"));
    };
    launch();
    pass(600ms);
    ASSERT_EQ(alerts->shownAlerts().size(), 1);
    EXPECT_EQ(alerts->shownAlerts().front().alertStyle, platform::ui::Alert::Style::critical);
    EXPECT_NE(delegate->mainWindowController(), nullptr);
    EXPECT_FALSE(delegate->preferencesController().isWindowLoaded());
}

TEST_F(AppDelegateTest, PreferencesAreBackedUpIntoTheirFallbackSuite)
{
    prefs().setString(QStringLiteral("kept"), QStringLiteral("someKey"));
    makeDelegate().awakeFromNib();
    const auto fallback =
        platform::UserDefaults::suite(ZelmorLegacy::PreferencesHolder::defaultsDomainName() +
                                      ZelmorLegacy::PreferencesHolder::fallbackDomainSuffix());
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(zelmor::test::waitUntil([&] {
        fallback->reload();
        return fallback->stringValue(QStringLiteral("someKey")) == QStringLiteral("kept");
    }));
}
