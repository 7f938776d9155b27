#include "app/lists/GroupingListViewController.h"
#include "app/shell/MainWindowController.h"
#include "app/shell/MainWindowLayoutBase.h"
#include "app/shell/window/MainWindowContentViewController.h"

#include "components/database/CombinedProjectsHolder.h"
#include "components/database/DatabaseMutator.h"
#include "components/database/ErrorLogger.h"
#include "components/database/ItemDurations.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/HelperPreferences.h"
#include "components/ui/ActivityListViewModel.h"
#include "components/ui/AddOrEditTaskActivityController.h"
#include "components/ui/BatchCreateTasksSheetController.h"
#include "components/ui/CombinedGroupingListViewModel.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/OngoingTaskActivityManager.h"
#include "components/ui/ProjectGroupingListViewModel.h"
#include "components/ui/StartTaskActivityController.h"
#include "components/ui/TimelineContainer.h"
#include "components/ui/TimelineView.h"
#include "components/ui/UnfilteredActivityListViewModel.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/TestClock.h"
#include "platform/ui/KeyboardState.h"

#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

using platform::ui::Popover;
using platform::ui::PopoverEdge;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::TaskActivity;
using Anchor = MainWindowContentViewController::TimelineAnchor;
using Geometry = MainWindowContentViewController::TimelineAnchorGeometry;

namespace {

// A page whose timeline permission and selected spans the test sets.
class TestPage : public MainWindowLayoutBase {
public:
    TestPage() : MainWindowLayoutBase(QStringLiteral("TestPage")) {}
    QString title() const override { return QStringLiteral("Test"); }
    QIcon tabBarIcon() const override { return {}; }
    platform::rx::Observable<std::vector<DashboardSection>> sections() const override
    {
        return m_sections.asObservable();
    }
    platform::rx::Observable<TotalVisibleDuration> totalVisibleDurationObservable() const override
    {
        return m_total.asObservable();
    }
    platform::rx::Observable<std::vector<DateRangeHolder>> dateRangesForSelectedActivities() const override
    {
        return selected.asObservable();
    }
    void selectItemClosest(double) override {}
    bool mayShowTimeline() const override { return showsTimeline; }
    bool batchCreateTaskPreviewEnabled() const override { return false; }
    QWidget* accessoryView() const override { return nullptr; }
    platform::ui::ViewController* settingsController() const override { return nullptr; }

    bool showsTimeline = true;
    platform::rx::BehaviorRelay<std::vector<DateRangeHolder>> selected{{}};

private:
    platform::rx::BehaviorRelay<std::vector<DashboardSection>> m_sections{{}};
    platform::rx::BehaviorRelay<TotalVisibleDuration> m_total{{}};
};

class RecordingPresenter : public ZelmorDatabase::ErrorPresenter {
public:
    void presentError(const ZelmorDatabase::StoreError& error) override { errors.push_back(error.message()); }
    std::vector<QString> errors;
};

double seconds(const QDateTime& t)
{
    return ZelmorDatabase::referenceSecondsFromDateTime(t);
}

// A content view over a temporary store: the day of 6 May 2024 with an hour of
// activities from 9:00 and 11:00, two projects, a shown window with a button, the
// clock at 10:00 that day (the day is today) unless a test moves it.
struct ContentFixture : testing::Test {
    void SetUp() override
    {
        wrapper = ZelmorUI::DatabaseWrapper::sharedInstance();
        ASSERT_TRUE(wrapper);
        db = wrapper->db();
        clock.setNow(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
        ASSERT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
            client =
                m.insertProject(std::nullopt, QStringLiteral("Client"), std::nullopt, {}, 1, false, {}, {})
                    .id;
            home =
                m.insertProject(std::nullopt, QStringLiteral("Home"), std::nullopt, {}, 1, false, {}, {}).id;
            for (int hour : {9, 11}) {
                ZelmorDatabase::AppActivity a;
                a.startDate = day.startDate + hour * 3600;
                a.endDate = a.startDate + 3600;
                a.bundleIdentifier = QStringLiteral("org.kde.kate");
                a.applicationName = QStringLiteral("Kate");
                a.projectID = client;
                m.insertAppActivity(a);
            }
        }));
        presenter = std::make_shared<RecordingPresenter>();
        ZelmorDatabase::ErrorLogger::sharedInstance().setPresenter(presenter);
        ZelmorLegacy::AnalyticsWrapper::setTestSink(
            [this](const ZelmorLegacy::AnalyticsWrapper::Event& e) { events.push_back(e.name); });
        updates = platform::NotificationCenter::defaultCenter().addObserver(
            ZelmorUI::OngoingTaskActivityManager::updatedNotification(), nullptr, std::nullopt,
            [this](const platform::Notification&) { ++updateCount; });

        const auto combined = ZelmorDatabase::CombinedProjectsHolder::fetchLatest(*db);
        ZelmorUI::CombinedGroupingListViewModel::Models models;
        for (const auto& [space, holder] : combined->holders())
            models.push_back(std::make_shared<ZelmorUI::ProjectGroupingListViewModel>(
                db, holder, std::nullopt, false, durations.asObservable(), entries.asObservable()));
        projects->setModels(models);

        unfiltered = std::make_unique<ZelmorUI::UnfilteredActivityListViewModel>(
            db, range.asDriver(),
            platform::rx::just(ZelmorUI::UnfilteredActivityListViewModel::DeviceFilter{})
                .asDriverOnErrorComplete(),
            nullptr, nullptr);
        content = std::make_unique<MainWindowContentViewController>();
        content->prepare(db, range.asDriver(), *unfiltered, projects, filters, search.asDriver(), &queue);
        // The offscreen screen is 800 × 600: room below the button for its popover.
        window.resize(800, 600);
        button.setParent(&window);
        button.setGeometry(700, 5, 80, 30);
        content->view()->setParent(&window);
        content->view()->setGeometry(0, 40, 800, 560);
        window.show();
        content->setLayout(&page);
    }

    void TearDown() override
    {
        content->setLayout(nullptr);
        content.reset();
        queue.waitUntilAllOperationsAreFinished();
        ZelmorLegacy::AnalyticsWrapper::setTestSink({});
        ZelmorDatabase::ErrorLogger::sharedInstance().setPresenter(nullptr);
        platform::NotificationCenter::defaultCenter().removeObserver(updates);
    }

    // The day's timelines are built and shown.
    bool timelineShown()
    {
        return zelmor::test::waitUntil([&] {
            return content->timelineAvailability() ==
                       MainWindowContentViewController::TimelineAvailability::available &&
                   content->timelineViewController()->timelineView()->isVisible() &&
                   !content->timelineDataSource().allAppActivitiesMergedTimeline().empty();
        });
    }
    ZelmorUI::TimelineView* timelineView() const { return content->timelineViewController()->timelineView(); }
    ZelmorUI::AddOrEditTaskActivityController* addEditor() const
    {
        Popover* popover = content->taskActivityEditorPopover();
        return popover ? qobject_cast<ZelmorUI::AddOrEditTaskActivityController*>(
                             popover->contentViewController())
                       : nullptr;
    }
    void select(int64_t projectID)
    {
        const auto* element = projects->element(QStringLiteral("project:%1").arg(projectID));
        ASSERT_TRUE(element);
        projects->selectionDidChange({element});
    }
    int64_t insertEntry(double from, std::optional<double> to, std::optional<int64_t> project,
                        const QString& title = QStringLiteral("Draft"))
    {
        int64_t id = 0;
        EXPECT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
            TaskActivity e;
            e.startDate = day.startDate + from;
            if (to) e.endDate = day.startDate + *to;
            e.projectID = project;
            e.title = title;
            id = m.insertTaskActivity(e).id;
        }));
        return id;
    }

    const DateRangeHolder day{seconds(QDateTime(QDate(2024, 5, 6), QTime(0, 0))),
                              seconds(QDateTime(QDate(2024, 5, 7), QTime(0, 0)))};
    platform::TestClock clock;
    platform::ScopedCurrentClock currentClock{&clock};
    std::shared_ptr<ZelmorUI::DatabaseWrapper> wrapper;
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db;
    int64_t client = 0;
    int64_t home = 0;
    std::shared_ptr<RecordingPresenter> presenter;
    std::vector<QString> events;
    platform::ObserverToken updates;
    int updateCount = 0;
    platform::rx::BehaviorRelay<ZelmorDatabase::ItemDurations> durations{ZelmorDatabase::ItemDurations(true)};
    platform::rx::BehaviorRelay<std::vector<TaskActivity>> entries{{}};
    platform::rx::BehaviorRelay<DateRangeHolder> range{day};
    platform::rx::BehaviorRelay<std::optional<QString>> search{std::nullopt};
    std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel> projects =
        std::make_shared<ZelmorUI::CombinedGroupingListViewModel>();
    std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel> filters =
        std::make_shared<ZelmorUI::CombinedGroupingListViewModel>();
    platform::OperationQueue queue;
    std::unique_ptr<ZelmorUI::UnfilteredActivityListViewModel> unfiltered;
    TestPage page;
    QWidget window;
    QPushButton button{QStringLiteral("Add")};
    std::unique_ptr<MainWindowContentViewController> content;
};

} // namespace

TEST(MainWindowContentViewControllerTimers, TheTimelineAnchorIsABandAcrossTheTimelineCentredWhenOutOfView)
{
    struct Case {
        const char* what;
        Geometry geometry;
        Anchor expected;
    };
    const Case cases[] = {
        {"horizontal, in view: the band spans the height, the popover below",
         {MainWindowContentViewController::Orientation::horizontal, QRect(100, 10, 50, 20), QSize(4000, 120),
          QRect(0, 0, 800, 120), QRect(0, 0, 800, 120), 0},
         {QRect(100, 0, 50, 120), PopoverEdge::bottom, std::nullopt}},
        {"an empty span is one point wide",
         {MainWindowContentViewController::Orientation::horizontal, QRect(100, 10, 0, 20), QSize(4000, 120),
          QRect(0, 0, 800, 120), QRect(0, 0, 800, 120), 0},
         {QRect(100, 0, 1, 120), PopoverEdge::bottom, std::nullopt}},
        {"vertical: the band spans the width, the popover to the left",
         {MainWindowContentViewController::Orientation::vertical, QRect(10, 300, 20, 40), QSize(200, 3000),
          QRect(0, 0, 200, 600), QRect(0, 0, 200, 600), 0},
         {QRect(0, 300, 200, 40), PopoverEdge::leading, std::nullopt}},
        {"after the view: centred, t = 3000 - 400 - 5",
         {MainWindowContentViewController::Orientation::horizontal, QRect(3000, 0, 60, 120), QSize(4000, 120),
          QRect(0, 0, 800, 120), QRect(10, 0, 790, 120), 10},
         {QRect(3000, 0, 60, 120), PopoverEdge::bottom, QRect(2595, 0, 800, 120)}},
        {"ending where the visible area starts counts as out of view",
         {MainWindowContentViewController::Orientation::horizontal, QRect(1000, 0, 200, 120),
          QSize(4000, 120), QRect(1200, 0, 800, 120), QRect(1200, 0, 800, 120), 0},
         {QRect(1000, 0, 200, 120), PopoverEdge::bottom, QRect(600, 0, 800, 120)}},
        {"near the start: never before the inset",
         {MainWindowContentViewController::Orientation::vertical, QRect(0, 20, 200, 10), QSize(200, 3000),
          QRect(0, 1000, 200, 600), QRect(0, 1008, 200, 592), 8},
         {QRect(0, 20, 200, 10), PopoverEdge::leading, QRect(0, -8, 200, 600)}},
        {"near the end: the extent stops at the container's",
         {MainWindowContentViewController::Orientation::horizontal, QRect(3950, 0, 50, 120), QSize(4000, 120),
          QRect(0, 0, 800, 120), QRect(0, 0, 800, 120), 0},
         {QRect(3950, 0, 50, 120), PopoverEdge::bottom, QRect(3550, 0, 450, 120)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Anchor anchor = MainWindowContentViewController::timelineAnchor(c.geometry);
        EXPECT_EQ(anchor.band, c.expected.band);
        EXPECT_EQ(anchor.edge, c.expected.edge);
        EXPECT_EQ(anchor.centringScroll, c.expected.centringScroll);
    }
}

TEST_F(ContentFixture, AddingOverATimelineSelectionPointsAtItOnTheTimeline)
{
    ASSERT_TRUE(timelineShown());
    const DateRangeHolder selection{day.startDate + 9 * 3600, day.startDate + 10 * 3600};
    timelineView()->setSelectionRange(selection);
    ASSERT_FALSE(timelineView()->userHasScrolledManually());

    content->showTaskActivityPopover(true, &button);
    Popover* popover = content->taskActivityEditorPopover();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->behavior(), Popover::Behavior::applicationDefined);
    EXPECT_EQ(popover->delegate(), content.get());
    EXPECT_TRUE(content->popoverShouldDetach(*popover));
    EXPECT_EQ(popover->positioningView(), timelineView());
    const QRect expected = *timelineView()->timelineContainer()->rectFor(selection);
    const QPoint inView = timelineView()->timelineContainer()->mapTo(timelineView(), expected.topLeft());
    EXPECT_EQ(popover->positioningRect().left(), inView.x());
    EXPECT_EQ(popover->positioningRect().width(), expected.width());
    EXPECT_TRUE(timelineView()->userHasScrolledManually());

    ZelmorUI::AddOrEditTaskActivityController* editor = addEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->startDate(), selection.startDate);
    EXPECT_EQ(editor->endDate(), selection.endDate);
    EXPECT_FALSE(editor->endingRightNow());
    // The project of the activities under the selection.
    EXPECT_EQ(editor->suggestedProjectID(), client);
    EXPECT_EQ(timelineView()->selectionRange(), selection);

    // Saved from the popover, the entry is written and the popover closes.
    editor->confirm(editor->form()->values());
    db->waitForAsynchronousMutations();
    const auto written = db->taskActivities(day);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].startDate, selection.startDate);
    EXPECT_EQ(written[0].projectID, client);
    EXPECT_FALSE(popover->isShown());
}

TEST_F(ContentFixture, AddingForSelectedActivitiesSpansThemAll)
{
    ASSERT_TRUE(timelineShown());
    page.selected.accept({{day.startDate + 11 * 3600, day.startDate + 11.5 * 3600},
                          {day.startDate + 9 * 3600, day.startDate + 9.25 * 3600}});
    EXPECT_EQ(content->rangeForNewTaskActivity(),
              (DateRangeHolder{day.startDate + 9 * 3600, day.startDate + 11.5 * 3600}));
    content->showTaskActivityPopover(true, nullptr);
    ASSERT_TRUE(addEditor());
    EXPECT_EQ(addEditor()->startDate(), day.startDate + 9 * 3600);
    EXPECT_EQ(addEditor()->endDate(), day.startDate + 11.5 * 3600);
    EXPECT_FALSE(addEditor()->endingRightNow());
}

TEST_F(ContentFixture, AddingWithNothingSelectedStartsNowTodayAndAtTheStartOfAPastDay)
{
    content->showTaskActivityPopover(true, nullptr);
    ASSERT_TRUE(addEditor());
    const double now = seconds(clock.now());
    EXPECT_EQ(addEditor()->startDate(), now);
    EXPECT_EQ(addEditor()->endDate(), now);
    EXPECT_TRUE(addEditor()->endingRightNow());

    clock.setNow(QDateTime(QDate(2024, 5, 9), QTime(15, 0)));
    content->showTaskActivityPopover(true, nullptr);
    EXPECT_EQ(addEditor()->startDate(), day.startDate);
    EXPECT_EQ(addEditor()->endDate(), day.startDate);
    EXPECT_FALSE(addEditor()->endingRightNow());
}

TEST_F(ContentFixture, WithTheTimelineHiddenThePopoverPointsAtTheSenderElseAtTheTopOfTheContent)
{
    page.showsTimeline = false;
    content->setLayout(nullptr);
    content->setLayout(&page);
    ASSERT_FALSE(timelineView()->isVisible());

    content->showTaskActivityPopover(true, &button);
    Popover* popover = content->taskActivityEditorPopover();
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->positioningView(), &button);
    EXPECT_EQ(popover->positioningRect(), button.rect());
    EXPECT_EQ(popover->shownEdge(), PopoverEdge::bottom);

    // A sender that is not in a shown window counts as none.
    QPushButton loose;
    content->showTaskActivityPopover(true, &loose);
    popover = content->taskActivityEditorPopover();
    EXPECT_EQ(popover->positioningView(), content->view());
    EXPECT_EQ(popover->positioningRect(), QRect(0, 0, content->view()->width(), 1));
    EXPECT_TRUE(timelineView()->userHasScrolledManually());
}

TEST_F(ContentFixture, AddingForASpanOutOfViewScrollsTheTimelineToIt)
{
    ASSERT_TRUE(timelineShown());
    while (timelineView()->zoomInAvailable())
        timelineView()->zoomIn();
    ZelmorUI::TimelineContainer* container = timelineView()->timelineContainer();
    ASSERT_GT(container->width(), 3 * timelineView()->viewport()->width());
    timelineView()->horizontalScrollBar()->setValue(0);
    const DateRangeHolder late{day.startDate + 20 * 3600, day.startDate + 20.5 * 3600};
    ASSERT_GT(container->rectFor(late)->left(), container->notObscuredArea().right());
    timelineView()->setSelectionRange(late);

    content->showTaskActivityPopover(true, nullptr);
    const QRect band = *container->rectFor(late);
    const QRect visible = container->notObscuredArea();
    EXPECT_GT(timelineView()->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(visible.intersects(band));
    // Centred: the band starts about half a view in.
    EXPECT_NEAR(band.left() - visible.left(), visible.width() / 2, visible.width() / 10 + 2);
    ASSERT_TRUE(content->taskActivityEditorPopover());
    EXPECT_EQ(content->taskActivityEditorPopover()->positioningView(), timelineView());
}

TEST_F(ContentFixture, StartingSuggestsTheSelectedProjectElseThePreviousOneWhenAsked)
{
    insertEntry(3600, 5400, home);
    const auto startedProject = [&]() -> std::optional<int64_t> {
        content->showTaskActivityPopover(false, &button);
        Popover* popover = content->taskActivityEditorPopover();
        EXPECT_TRUE(popover);
        if (!popover) return std::nullopt;
        EXPECT_EQ(popover->positioningView(), &button);
        auto* start = qobject_cast<ZelmorUI::StartTaskActivityController*>(popover->contentViewController());
        EXPECT_TRUE(start && start->form());
        return start && start->form() ? start->form()->values().projectID : std::nullopt;
    };
    auto& helper = ZelmorLegacy::HelperPreferences::sharedInstance();
    helper.setOngoingTaskActivityManagerSuggestPreviousProjectIDByDefault(false);
    EXPECT_EQ(startedProject(), std::nullopt);
    helper.setOngoingTaskActivityManagerSuggestPreviousProjectIDByDefault(true);
    EXPECT_EQ(startedProject(), home);

    select(client);
    EXPECT_EQ(content->singleSelectedProjectID(), client);
    EXPECT_EQ(startedProject(), client);
    // Two selected projects suggest neither: the previous project is proposed.
    projects->selectionDidChange({projects->element(QStringLiteral("project:%1").arg(client)),
                                  projects->element(QStringLiteral("project:%1").arg(home))});
    EXPECT_EQ(content->singleSelectedProjectID(), std::nullopt);
    EXPECT_EQ(startedProject(), home);
    helper.setOngoingTaskActivityManagerSuggestPreviousProjectIDByDefault(false);
}

TEST_F(ContentFixture, EditingAMissingEntryShowsAndLogsNothing)
{
    content->editTaskActivity(424242, &button);
    const int deleted = insertEntry(0, 600, std::nullopt);
    ASSERT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
        auto& erase = m.statement("UPDATE task_activities SET deleted_at = 1 WHERE id = ?");
        erase.bind(1, static_cast<int64_t>(deleted));
        erase.exec();
    }));
    content->editTaskActivity(deleted, &button);
    EXPECT_TRUE(content->findChildren<Popover*>().isEmpty());
    EXPECT_TRUE(events.empty());
}

TEST_F(ContentFixture, AnEditIsSavedOverTheEntryAndAVanishedEntryFailsVisibly)
{
    const int64_t id = insertEntry(3600, 5400, client);
    content->editTaskActivity(id, &button);
    auto popovers = content->findChildren<Popover*>();
    ASSERT_EQ(popovers.size(), 1);
    QPointer<Popover> popover = popovers.front();
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->positioningView(), &button);
    EXPECT_EQ(popover->positioningRect(), button.rect());
    EXPECT_EQ(popover->delegate(), content.get());
    // Not the add popover.
    EXPECT_NE(content->taskActivityEditorPopover(), popover.data());
    EXPECT_EQ(events,
              std::vector<QString>{QStringLiteral("MainWindowContentViewController.editTaskActivity")});
    auto* editor = qobject_cast<ZelmorUI::AddOrEditTaskActivityController*>(popover->contentViewController());
    ASSERT_TRUE(editor && editor->form());
    EXPECT_EQ(editor->form()->titleField()->text(), QStringLiteral("Draft"));

    ZelmorUI::TaskActivityEditorValues values = editor->form()->values();
    values.title = QStringLiteral("Final");
    values.projectID = home;
    editor->confirm(values);
    auto stored = TaskActivity::fetch(*db, id, false);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, QStringLiteral("Final"));
    EXPECT_EQ(stored->projectID, home);
    EXPECT_EQ(stored->endDate, day.startDate + 5400);
    EXPECT_EQ(updateCount, 1);
    EXPECT_TRUE(presenter->errors.empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popover.isNull());

    // Deleted while its editor is open: the edit fails and says so, the entry stays deleted.
    content->editTaskActivity(id, &button);
    popovers = content->findChildren<Popover*>();
    ASSERT_EQ(popovers.size(), 1);
    editor =
        qobject_cast<ZelmorUI::AddOrEditTaskActivityController*>(popovers.front()->contentViewController());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
        auto& erase = m.statement("UPDATE task_activities SET deleted_at = 1 WHERE id = ?");
        erase.bind(1, id);
        erase.exec();
    }));
    values.title = QStringLiteral("Resurrected");
    editor->confirm(values);
    EXPECT_EQ(presenter->errors.size(), 1u);
    EXPECT_EQ(updateCount, 1);
    stored = TaskActivity::fetch(*db, id, true);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->deletedAt);
    EXPECT_EQ(stored->title, QStringLiteral("Final"));
}

TEST_F(ContentFixture, ARunningEntryEditedInTheWindowKeepsRunning)
{
    const int64_t id = insertEntry(3600, std::nullopt, client);
    content->editTaskActivity(id, nullptr);
    const auto popovers = content->findChildren<Popover*>();
    ASSERT_EQ(popovers.size(), 1);
    EXPECT_EQ(popovers.front()->positioningView(), content->view());
    auto* editor =
        qobject_cast<ZelmorUI::AddOrEditTaskActivityController*>(popovers.front()->contentViewController());
    ASSERT_TRUE(editor && editor->form());
    ZelmorUI::TaskActivityEditorValues values = editor->form()->values();
    EXPECT_FALSE(values.end);
    values.title = QStringLiteral("Renamed");
    editor->confirm(values);
    const auto stored = TaskActivity::fetch(*db, id, false);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, QStringLiteral("Renamed"));
    EXPECT_TRUE(stored->isRunning());
}

TEST_F(ContentFixture, BatchCreationShowsItsSheetUnlessAltIsHeld)
{
    // Nothing selected in the sidebar (a selected project would narrow the
    // activities to its own), and the list shows both activities.
    projects->selectionDidChange({});
    size_t shown = 0;
    platform::rx::DisposeBag bag;
    bag.insert(content->activityList().filteredAppActivities().subscribe(
        [&](const ZelmorUI::ActivityListViewModel::FilteredAppActivities& a) {
            shown = a.effectiveElements().size();
        }));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return shown == 2; }));
    {
        content->createTasksFromAllActivities();
        ZelmorUI::BatchCreateTasksSheetController* sheet = nullptr;
        ASSERT_TRUE(zelmor::test::waitUntil([&] {
            const auto presented = content->presentedViewControllers();
            sheet = presented.isEmpty()
                        ? nullptr
                        : qobject_cast<ZelmorUI::BatchCreateTasksSheetController*>(presented.front());
            return sheet != nullptr;
        }));
        ASSERT_EQ(sheet->proposals().size(), 2u);
        EXPECT_EQ(sheet->proposals()[0].projectID, client);
        EXPECT_TRUE(db->taskActivities(day).empty());
        sheet->cancel();
    }
    {
        const platform::ui::KeyboardState::ScopedOverride alt(Qt::AltModifier);
        content->createTasksFromAllActivities();
        ASSERT_TRUE(zelmor::test::waitUntil([&] { return db->taskActivities(day).size() == 2; }));
        EXPECT_TRUE(content->presentedViewControllers().isEmpty());
        EXPECT_EQ(db->taskActivities(day)[0].projectID, client);
    }
}

TEST(MainWindowContentViewControllerTimersSeams, ALinkToATimeEntryOpensItsEditorInTheWindow)
{
    auto wrapper = ZelmorUI::DatabaseWrapper::sharedInstance();
    ASSERT_TRUE(wrapper);
    const auto db = wrapper->db();
    int64_t id = 0;
    ASSERT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
        TaskActivity e;
        e.startDate = 1000;
        e.endDate = 2000;
        e.title = QStringLiteral("Linked");
        id = m.insertTaskActivity(e).id;
    }));
    auto window = std::make_unique<MainWindowController>();
    window->window();
    window->setDb(db);
    MainWindowContentViewController::installTimeEntrySeams(*window);
    ASSERT_TRUE(window->linkTargets().editTaskActivity);

    MainWindowContentViewController* content = window->contentViewControllerIfLoaded();
    ASSERT_TRUE(content);
    platform::rx::BehaviorRelay<DateRangeHolder> range{{0, 86400}};
    platform::rx::BehaviorRelay<std::optional<QString>> search{std::nullopt};
    ZelmorUI::UnfilteredActivityListViewModel unfiltered(
        db, range.asDriver(),
        platform::rx::BehaviorRelay<ZelmorUI::UnfilteredActivityListViewModel::DeviceFilter>(std::nullopt)
            .asDriver(),
        nullptr, nullptr);
    content->prepare(db, range.asDriver(), unfiltered, window->projectGroupingList(),
                     window->filterGroupingList(), search.asDriver(), &window->backgroundQueue());

    window->linkTargets().editTaskActivity(id + 1); // no such entry
    EXPECT_TRUE(content->findChildren<Popover*>().isEmpty());
    window->linkTargets().editTaskActivity(id);
    const auto popovers = content->findChildren<Popover*>();
    ASSERT_EQ(popovers.size(), 1);
    auto* editor =
        qobject_cast<ZelmorUI::AddOrEditTaskActivityController*>(popovers.front()->contentViewController());
    ASSERT_TRUE(editor && editor->editedTaskActivity());
    EXPECT_EQ(editor->editedTaskActivity()->title, QStringLiteral("Linked"));
    popovers.front()->close();
}
