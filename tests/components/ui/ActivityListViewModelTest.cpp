#include "components/ui/ActivityListViewModel.h"

#include "platform/foundation/DispatchSemaphore.h"
#include "platform/foundation/OperationQueue.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace ZelmorUI;
using platform::rx::BehaviorRelay;
using ZelmorDatabase::AppActivity;
using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::Application;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::Predicate;
using ZelmorDatabase::TaskActivity;
using Apps = ActivityListViewModel::AppActivities;
using Tasks = ActivityListViewModel::TaskActivities;

namespace {

const DateRangeHolder kRange{0, 1000};

AppActivityWithStrings activity(int64_t id, double start, double end, QString bundle, QString title,
                                std::optional<QString> path, std::optional<int64_t> project,
                                std::optional<QString> applicationName = std::nullopt)
{
    AppActivityWithStrings a;
    a.activity.id = id;
    a.activity.startDate = start;
    a.activity.endDate = end;
    a.activity.bundleIdentifier = bundle;
    a.activity.windowTitle = title;
    a.activity.path = path;
    a.activity.projectID = project;
    if (applicationName)
        a.application = Application{int32_t(id), bundle, applicationName, std::nullopt, std::nullopt};
    return a;
}

TaskActivity entry(int64_t id, double start, double end, QString title, std::optional<QString> notes,
                   std::optional<int64_t> project)
{
    TaskActivity t;
    t.id = id;
    t.startDate = start;
    t.endDate = end;
    t.title = title;
    t.notes = notes;
    t.projectID = project;
    return t;
}

// Four applications, two projects and unassigned time, two time entries.
Apps fixtureApps()
{
    return Apps(
        {activity(1, 0, 100, "firefox-esr", "Café menu", "https://example.org/ünïcode", 1),
         activity(2, 100, 200, "org.gnome.TextEditor", "notes.txt", "/home/u/a.b*c", 2),
         activity(3, 200, 300, "org.gnome.Terminal", "bash", std::nullopt, std::nullopt),
         activity(4, 300, 400, "org.kde.editor9", "untitled", std::nullopt, 1, QStringLiteral("Kate"))},
        kRange);
}

Tasks fixtureTasks()
{
    return Tasks({entry(11, 0, 150, "Cafe meeting", std::nullopt, 1),
                  entry(12, 250, 350, "Review", QStringLiteral("with Zoë"), std::nullopt)},
                 kRange);
}

template <typename T> std::vector<int64_t> ids(const FilteredTimelineHolder<T>& holder)
{
    std::vector<int64_t> result;
    for (const T& element : holder.effectiveElements()) {
        if constexpr (std::is_same_v<T, AppActivityWithStrings>)
            result.push_back(element.activity.id);
        else
            result.push_back(element.id);
    }
    return result;
}

ActivityPredicate projects(std::set<std::optional<int64_t>> ids)
{
    return ActivityPredicate::projects(std::move(ids));
}

// The view model over relays the test sets.
class ActivityListViewModelTest : public testing::Test {
protected:
    BehaviorRelay<Apps> apps{fixtureApps()};
    BehaviorRelay<Tasks> tasks{fixtureTasks()};
    BehaviorRelay<std::shared_ptr<const ZelmorDatabase::ApplicationsHolder>> applications{nullptr};
    BehaviorRelay<std::optional<QString>> search{std::nullopt};
    BehaviorRelay<std::optional<ActivityPredicate>> filter{std::nullopt};
    BehaviorRelay<std::optional<ActivityPredicate>> project{std::nullopt};
    BehaviorRelay<std::optional<DateRangeHolder>> timeFilter{std::nullopt};
    ActivityListViewModel model;
    std::optional<ActivityListViewModel::FilteredAppActivities> shownApps;
    std::optional<ActivityListViewModel::FilteredTaskActivities> shownTasks;
    std::optional<bool> allowsTasks;
    int appDeliveries = 0;
    platform::rx::DisposeBag bag;

    void prepare(platform::OperationQueue* queue = nullptr)
    {
        model.prepare(apps.asDriver(), tasks.asDriver(), applications.asDriver(), search.asDriver(),
                      filter.asDriver(), project.asDriver(), queue);
        model.prepareTimeFilter(timeFilter.asDriver(), queue);
        bag.insert(model.filteredAppActivities().subscribe([this](const auto& v) {
            shownApps = v;
            ++appDeliveries;
        }));
        bag.insert(model.filteredTaskActivities().subscribe([this](const auto& v) { shownTasks = v; }));
        bag.insert(model.filterAllowsTaskActivities().subscribe([this](bool v) { allowsTasks = v; }));
    }
};

} // namespace

// Every occurrence of the text word for word, whatever its case and accents, in
// the application, the titles or the address; never read as a pattern.
TEST_F(ActivityListViewModelTest, SearchMatchesApplicationTitlesAndAddressesLiterally)
{
    prepare();
    struct Case {
        std::optional<QString> query;
        std::vector<int64_t> apps;
        std::vector<int64_t> tasks;
    };
    const Case cases[] = {
        {std::nullopt, {1, 2, 3, 4}, {11, 12}}, {QStringLiteral("   "), {1, 2, 3, 4}, {11, 12}},
        {QStringLiteral("cafe"), {1}, {11}}, // accents ignored both ways
        {QStringLiteral("CAFÉ"), {1}, {11}},    {QStringLiteral("unicode"), {1}, {}}, // in the address
        {QStringLiteral("kate"), {4}, {}},     // the application's name
        {QStringLiteral("terminal"), {3}, {}}, // its identifier
        {QStringLiteral(".b*c"), {2}, {}},     // pattern characters taken as they are
        {QStringLiteral("a.*c"), {}, {}},       {QStringLiteral("(unclosed"), {}, {}},
        {QStringLiteral("zoe"), {}, {12}},   // a time entry's notes
        {QStringLiteral(" bash "), {3}, {}}, // trimmed
    };
    for (const Case& c : cases) {
        search.accept(c.query);
        ASSERT_TRUE(shownApps && shownTasks);
        EXPECT_EQ(ids(*shownApps), c.apps) << c.query.value_or("none").toStdString();
        EXPECT_EQ(ids(*shownTasks), c.tasks) << c.query.value_or("none").toStdString();
    }
}

TEST_F(ActivityListViewModelTest, FilterProjectsSearchAndTimeNarrowTogether)
{
    prepare();
    const auto bashRule = ActivityPredicate::rule(Predicate::comparison(
        Predicate::Field::title, Predicate::Operator::contains, QStringLiteral("bash")));
    struct Case {
        const char* name;
        std::optional<QString> search;
        std::optional<ActivityPredicate> filter;
        std::optional<ActivityPredicate> projects;
        std::optional<DateRangeHolder> time;
        std::vector<int64_t> apps;
        std::vector<int64_t> tasks;
        bool allowsTasks;
    };
    const Case cases[] = {
        {"filter rule", {}, bashRule, {}, {}, {3}, {}, false},
        {"project", {}, {}, projects({1}), {}, {1, 4}, {11}, true},
        {"unassigned", {}, {}, projects({std::nullopt}), {}, {3}, {12}, true},
        {"project and unassigned", {}, {}, projects({2, std::nullopt}), {}, {2, 3}, {12}, true},
        {"time span", {}, {}, {}, DateRangeHolder{90, 110}, {1, 2}, {11}, true},
        {"search, project and time",
         QStringLiteral("e"),
         {},
         projects({1}),
         DateRangeHolder{90, 110},
         {1},
         {11},
         true},
        {"filter and project", {}, bashRule, projects({1}), {}, {}, {}, false},
        {"empty time span", {}, {}, {}, DateRangeHolder{5000, 6000}, {}, {}, true},
    };
    for (const Case& c : cases) {
        search.accept(c.search);
        filter.accept(c.filter);
        project.accept(c.projects);
        timeFilter.accept(c.time);
        ASSERT_TRUE(shownApps && shownTasks && allowsTasks);
        EXPECT_EQ(ids(*shownApps), c.apps) << c.name;
        EXPECT_EQ(ids(*shownTasks), c.tasks) << c.name;
        EXPECT_EQ(*allowsTasks, c.allowsTasks) << c.name;
        EXPECT_EQ(shownApps->second.has_value(), c.time.has_value()) << c.name;
        if (c.time) {
            EXPECT_EQ(shownApps->second->dateRange(), c.time) << c.name;
        }
    }
}

TEST_F(ActivityListViewModelTest, NothingNarrowedSharesTheRangesActivities)
{
    prepare();
    ASSERT_TRUE(shownApps && shownApps->first);
    EXPECT_EQ(&shownApps->first->elements(), &apps.value().elements());
    EXPECT_FALSE(shownApps->second);
}

// Inputs that change while the queue is busy give one result, for the newest inputs.
TEST_F(ActivityListViewModelTest, OnlyTheNewestInputsAreDelivered)
{
    platform::OperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    platform::DispatchSemaphore gate(0);
    queue.addOperation([&gate] { gate.wait(); });
    prepare(&queue);
    search.accept(QStringLiteral("cafe"));
    project.accept(projects({2}));
    search.accept(QStringLiteral("notes"));
    EXPECT_EQ(appDeliveries, 0) << "computed on the queue, not on the main thread";
    gate.signal();
    queue.waitUntilAllOperationsAreFinished();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return appDeliveries > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(appDeliveries, 1);
    EXPECT_EQ(ids(*shownApps), (std::vector<int64_t>{2}));
}
