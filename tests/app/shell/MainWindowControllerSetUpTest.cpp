#include "app/shell/MainWindowController.h"

#include "app/shell/CustomizedDateRangePickerView.h"
#include "app/shell/MainWindowDateRange.h"
#include "app/shell/MainWindowToolbar.h"
#include "app/shell/pages/DetailLayout.h"
#include "app/shell/pages/OverviewLayout.h"
#include "app/shell/pages/ReportsLayout.h"
#include "app/shell/pages/TeamsLayout.h"
#include "app/shell/window/MainWindowContentViewController.h"
#include "app/shell/window/MainWindowInterface.h"
#include "app/shell/window/MainWindowToolbarItems.h"
#include "app/shell/window/SidebarContentController.h"
#include "components/database/DatabaseMutator.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/OngoingTaskActivityManager.h"
#include "components/ui/ScreenDurationTracker.h"
#include "components/ui/TimeRecapNotifier.h"
#include "platform/foundation/DistributedNotificationCenter.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/SearchToolbarItem.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ToolbarItem.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QToolButton>

#include <atomic>
#include <cstdio>
#include <memory>

using platform::ui::DateRange;
using ZelmorLegacy::MainAppPreferences;

namespace {

const QString displayCountKey = QStringLiteral("MainWindowController.mainWindowDisplayCount");

MainAppPreferences& preferences()
{
    return MainAppPreferences::sharedInstance();
}

QString storePathIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("store.sqlite"));
}

// Every test gets its own store as the shared one and settings as on a first launch.
class MainWindowSetUpTest : public ::testing::Test {
protected:
    // The settings this set-up reads, as on a first launch; cleared again after
    // each test, since other tests read some of them (the display count).
    static void clearSettings()
    {
        for (const char* key :
             {"MainWindowController.mainWindowDisplayCount", "MainWindowControllerDateRange",
              "MainWindowController_restoresMostRecentLayout", "MainWindowController_mostRecentLayoutIndex",
              "MainWindowController_hideToolbarButtonLabels", "MainWindowController_hiddenLayoutIdentifiers",
              "MainWindowController_useCompactToolbarStyle", "hourShift"})
            preferences().setObject(QVariant(), QString::fromLatin1(key));
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        wrapper = ZelmorUI::DatabaseWrapper::open(storePathIn(dir.path()));
        ASSERT_TRUE(wrapper);
        ZelmorUI::DatabaseWrapper::setSharedInstance(wrapper);
        clearSettings();
        ZelmorUI::TimeRecapNotifier::sharedInstance().setNotificationFrequency(std::nullopt);
        MainWindowDateRange::dateRangeRequestedByURL() = false;
        ZelmorLegacy::AnalyticsWrapper::setTestSink(
            [this](const ZelmorLegacy::AnalyticsWrapper::Event& event) {
                if (event.name == ZelmorUI::ScreenDurationTracker::eventName())
                    screens.push_back(event.attributes.value(QStringLiteral("screenName")).toString());
            });
    }
    void TearDown() override
    {
        controller.reset();
        ZelmorLegacy::AnalyticsWrapper::setTestSink({});
        ZelmorUI::DatabaseWrapper::setSharedInstance(nullptr);
        MainWindowDateRange::dateRangeRequestedByURL() = false;
        ZelmorUI::TimeRecapNotifier::sharedInstance().setNotificationFrequency(std::nullopt);
        clearSettings();
    }

    MainWindowController& open()
    {
        controller = std::make_unique<MainWindowController>();
        controller->window();
        QCoreApplication::processEvents(); // the toolbar rebuild runs after the set-up
        return *controller;
    }

    static std::optional<DateRange> storedRange()
    {
        const std::optional<QByteArray> data =
            preferences().getData(MainWindowDateRange::storedDateRangeKey());
        return data ? DateRange::from(*data) : std::nullopt;
    }

    MainWindowLayout* shownPage() const { return controller->mainContentController()->layout(); }

    QTemporaryDir dir;
    std::shared_ptr<ZelmorUI::DatabaseWrapper> wrapper;
    std::unique_ptr<MainWindowController> controller;
    std::vector<QString> screens;
};

} // namespace

TEST_F(MainWindowSetUpTest, TheFirstRangeIsTodayTheRecapPeriodOrWhatWasStored)
{
    const DateRange today = DateRange::relative(0, DateRange::Unit::day, 0);
    const DateRange lastMonth = DateRange::relative(-1, DateRange::Unit::month, 0);
    const DateRange previousWeek = DateRange::relative(-1, DateRange::Unit::week, 0);
    struct Case {
        const char* what;
        std::optional<QByteArray> stored;
        bool fromRecapLink;
        std::optional<DateRange::Unit> recap;
        DateRange expected;
    };
    const Case cases[] = {
        {"first launch", std::nullopt, false, std::nullopt, today},
        {"the stored range", lastMonth.toData(), false, std::nullopt, lastMonth},
        {"refused data", QByteArray("not a range"), false, std::nullopt, today},
        {"the weekly recap link", lastMonth.toData(), true, DateRange::Unit::week, previousWeek},
        {"the link without a recap", lastMonth.toData(), true, std::nullopt, lastMonth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        preferences().setData(c.stored, MainWindowDateRange::storedDateRangeKey());
        ZelmorUI::TimeRecapNotifier::sharedInstance().setNotificationFrequency(c.recap);
        MainWindowDateRange::dateRangeRequestedByURL() = c.fromRecapLink;
        MainWindowController& window = open();
        EXPECT_EQ(window.dateRangePicker()->dateRange(), c.expected);
        // Saved at once, also when it came from the link or replaced refused data.
        EXPECT_EQ(storedRange(), c.expected);
    }
    // Five set-ups, five displays.
    EXPECT_EQ(preferences().getInt(displayCountKey), 5);
}

TEST_F(MainWindowSetUpTest, TheDisplayIsCountedEvenWithoutAStore)
{
    ZelmorUI::DatabaseWrapper::setSharedInstance(nullptr);
    MainWindowController& window = open();
    EXPECT_EQ(preferences().getInt(displayCountKey), 1);
    // Nothing else was set up: no range stored, no items made in code.
    EXPECT_FALSE(storedRange());
    EXPECT_FALSE(window.toolbarItems());
    EXPECT_FALSE(window.toolbarItemForIdentifier(MainWindowToolbar::newProjectItemIdentifier()));
}

TEST_F(MainWindowSetUpTest, ANewRangeCancelsTheWorkQueuedForTheOldOne)
{
    MainWindowController& window = open();
    platform::OperationQueue& queue = window.backgroundQueue();
    queue.setMaxConcurrentOperationCount(1);
    QSemaphore release;
    std::atomic<bool> queuedRan = false;
    queue.addOperation([&] { release.acquire(); });
    queue.addOperation([&] { queuedRan = true; });

    const DateRange yesterday = DateRange::relative(-1, DateRange::Unit::day, 0);
    window.dateRangePicker()->setDateRange(yesterday);
    release.release();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_FALSE(queuedRan);
    EXPECT_EQ(storedRange(), yesterday);
    queue.setMaxConcurrentOperationCount(platform::OperationQueue::defaultMaxConcurrentOperationCount);
}

TEST_F(MainWindowSetUpTest, TheLastPageReturnsWhenItIsStillThere)
{
    struct Case {
        const char* what;
        std::optional<bool> restores;
        std::optional<qint64> index;
        QStringList hidden;
        QString shown;
    };
    const Case cases[] = {
        {"index 2 of four", std::nullopt, 2, {}, QStringLiteral("ReportsLayout")},
        {"index 2 of three rows", true, 2, {QStringLiteral("DetailLayout")}, QStringLiteral("TeamsLayout")},
        {"restoring off", false, 2, {}, QStringLiteral("DetailLayout")},
        {"index 5", true, 5, {}, QStringLiteral("DetailLayout")},
        {"index -1", true, -1, {}, QStringLiteral("DetailLayout")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        preferences().setObject(c.restores ? QVariant(*c.restores) : QVariant(),
                                QStringLiteral("MainWindowController_restoresMostRecentLayout"));
        preferences().setInt(c.index, QStringLiteral("MainWindowController_mostRecentLayoutIndex"));
        preferences().setObject(c.hidden, QStringLiteral("MainWindowController_hiddenLayoutIdentifiers"));
        MainWindowController& window = open();
        ASSERT_TRUE(shownPage());
        EXPECT_EQ(shownPage()->layoutIdentifier(), c.shown);
        // The window's title follows the shown page.
        EXPECT_EQ(window.window()->windowTitle(), shownPage()->title());
    }
}

TEST_F(MainWindowSetUpTest, ThePageShownIsRemembered)
{
    MainWindowController& window = open();
    window.selectLayout(1);
    EXPECT_EQ(preferences().getInt(QStringLiteral("MainWindowController_mostRecentLayoutIndex")), 1);
    EXPECT_EQ(window.window()->windowTitle(), window.overviewLayout().title());
}

TEST_F(MainWindowSetUpTest, TheToolbarGainsTheItemsMadeInCode)
{
    MainWindowController& window = open();
    platform::ui::Toolbar& toolbar = window.interface()->toolbar();
    QStringList identifiers;
    for (const platform::ui::ToolbarItem* item : toolbar.items())
        identifiers << item->itemIdentifier();
    const int flexible = int(identifiers.indexOf(platform::ui::ToolbarItem::flexibleSpaceIdentifier()));
    ASSERT_GE(flexible, 0);
    ASSERT_GT(identifiers.size(), flexible + 2);
    EXPECT_EQ(identifiers[flexible + 1], MainWindowToolbar::newProjectItemIdentifier());
    EXPECT_EQ(identifiers[flexible + 2], window.leftSidebarTrackingSeparatorIdentifier());
    EXPECT_FALSE(identifiers.contains(MainWindowInterface::leftSpacerItemIdentifier()));
    EXPECT_FALSE(identifiers.contains(MainWindowInterface::searchFieldItemIdentifier()));
    EXPECT_TRUE(identifiers.contains(MainWindowToolbar::customSearchItemIdentifier()));
    // The search item's field is the window's search field.
    EXPECT_EQ(window.searchField(), window.toolbarItems()->searchField());
    // Run again, nothing changes.
    window.prepareToolbar();
    QStringList again;
    for (const platform::ui::ToolbarItem* item : toolbar.items())
        again << item->itemIdentifier();
    EXPECT_EQ(again, identifiers);
}

TEST_F(MainWindowSetUpTest, HiddenLabelsLeaveTheSymbolsAndTheTooltips)
{
    preferences().setBool(true, QStringLiteral("MainWindowController_hideToolbarButtonLabels"));
    MainWindowController& window = open();
    QToolButton* newProject = window.toolbarItems()->newProjectButton();
    ASSERT_TRUE(newProject);
    EXPECT_TRUE(newProject->text().isEmpty());
    EXPECT_EQ(newProject->toolTip(), QStringLiteral("New Project"));
    EXPECT_EQ(newProject->toolButtonStyle(), Qt::ToolButtonIconOnly);

    QToolButton* timer = window.startTaskActivityButton();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->text().isEmpty());
    EXPECT_EQ(timer->toolTip(), QStringLiteral("Start Timer"));
    EXPECT_EQ(timer->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(timer->icon().isNull());
    QToolButton* add = window.addTaskActivityButton();
    ASSERT_TRUE(add);
    EXPECT_TRUE(add->text().isEmpty());
    EXPECT_FALSE(add->toolTip().isEmpty());
}

TEST_F(MainWindowSetUpTest, TheOrientationItemFollowsWhetherThePageShowsTheTimeline)
{
    MainWindowController& window = open();
    platform::ui::ToolbarItem* orientation = window.toggleTimelineOrientationItem();
    ASSERT_TRUE(orientation);
    window.selectLayout(3); // Teams never shows the timeline
    EXPECT_FALSE(window.validateToolbarItem(*orientation));
    EXPECT_EQ(window.mainContentController()->timelineDisplayState().has_value(),
              window.validateToolbarItem(*orientation));
    // Every other item stays enabled.
    EXPECT_TRUE(window.validateToolbarItem(*window.toolbarItems()->searchItem()));
}

TEST_F(MainWindowSetUpTest, ScreenTimeIsMeasuredPerPageWhileTheWindowIsKey)
{
    MainWindowController& window = open();
    window.showWindow();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return window.isKeyWindow(); }));
    ASSERT_TRUE(window.screenDurationTracker());
    EXPECT_EQ(window.screenDurationTracker()->screenName(), shownPage()->contentIdentifier());
    const QString first = shownPage()->contentIdentifier();

    window.selectLayout(2);
    const QString reports = window.reportsLayout().contentIdentifier();
    ASSERT_TRUE(window.screenDurationTracker());
    EXPECT_EQ(window.screenDurationTracker()->screenName(), reports);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0], first);

    // Another window in front ends the measurement; back again, a new one starts.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !window.isKeyWindow(); }));
    EXPECT_FALSE(window.screenDurationTracker());
    EXPECT_EQ(screens.size(), 2u);
    window.window()->activateWindow();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return window.isKeyWindow(); }));
    ASSERT_TRUE(window.screenDurationTracker());
    EXPECT_EQ(window.screenDurationTracker()->screenName(), reports);
}

namespace {

// A second program of the user: starts a timer in the shared store and tells
// the other programs, as the tracker does.
int startTimerElsewhere(const QStringList& arguments)
{
    const auto wrapper = ZelmorUI::DatabaseWrapper::open(arguments.value(0));
    if (!wrapper) return 2;
    ZelmorDatabase::TaskActivity entry;
    entry.startDate = ZelmorDatabase::referenceSecondsFromDateTime(QDateTime::currentDateTime().addSecs(-60));
    entry.title = QStringLiteral("Report");
    wrapper->db()->mutate(
        [&](ZelmorDatabase::DatabaseMutator& mutator) { mutator.insertTaskActivity(entry); });
    if (!platform::DistributedNotificationCenter::defaultCenter().post(
            ZelmorUI::OngoingTaskActivityManager::updatedNotification()))
        return 3;
    // Stays on the bus until told: the receiver checks who sent it while it is there.
    while (std::getchar() != EOF) {
    }
    return 0;
}
ZELMOR_TEST_CHILD_MODE("startTimerElsewhere", startTimerElsewhere);

} // namespace

TEST_F(MainWindowSetUpTest, ATimerStartedByAnotherProgramRedrawsTheButton)
{
    MainWindowController& window = open();
    QToolButton* timer = window.startTaskActivityButton();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->text(), QStringLiteral("Start Timer"));
    QProcess other;
    zelmor::test::startChild(other, QStringLiteral("startTimerElsewhere"), {storePathIn(dir.path())});
    ASSERT_TRUE(other.waitForStarted());
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return timer->text() == QStringLiteral("Stop 'Report'"); }))
        << timer->text().toStdString();
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished());
    EXPECT_EQ(other.exitCode(), 0);
    EXPECT_EQ(timer->toolTip(), QStringLiteral("Stop 'Report'"));
    EXPECT_EQ(window.startTaskActivityItem()->action(), QStringLiteral("stopTaskActivity:"));
}

TEST_F(MainWindowSetUpTest, TheHourShiftReachesThePickerWithoutAPickerEvent)
{
    MainWindowController& window = open();
    EXPECT_EQ(window.dateRangePicker()->hourShift(), 0);
    preferences().setInt(4, QStringLiteral("hourShift"));
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return window.dateRangePicker()->hourShift() == 4; }));
}

TEST_F(MainWindowSetUpTest, TheBusyIndicatorShowsWhileTheQueueWorks)
{
    MainWindowController& window = open();
    QProgressBar* indicator = window.progressIndicator();
    ASSERT_TRUE(indicator);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return window.backgroundQueue().operationCount() == 0; }));
    QSemaphore release;
    window.backgroundQueue().addOperation([&] { release.acquire(); });
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return indicator->isVisibleTo(indicator->parentWidget()); }));
    release.release();
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return !indicator->isVisibleTo(indicator->parentWidget()); }));
}

TEST_F(MainWindowSetUpTest, AFrameSavedOffEveryScreenComesBackOnThePrimaryOne)
{
    const QString key =
        platform::ui::WindowController::frameDefaultsKey(QStringLiteral("MainWindowController"));
    platform::UserDefaults::standard()->setString(key, QStringLiteral("-50000,-40000,700,500"));
    MainWindowController& window = open();
    EXPECT_FALSE(window.shouldCascadeWindows());
    window.showWindow();
    const QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_TRUE(primary);
    EXPECT_EQ(window.window()->size(), QSize(700, 500));
    EXPECT_TRUE(primary->availableGeometry().contains(window.window()->pos()));
    platform::UserDefaults::standard()->remove(key);
}
