#include "components/ui/ColumnReport.h"
#include "components/ui/ColumnReportObservables.h"
#include "components/ui/ReportColumnGrouping.h"
#include "components/ui/ReportColumnGroupingWithContext.h"
#include "components/ui/ReportColumnSortDescriptor.h"
#include "components/ui/ReportColumnSortDescriptorPrototype.h"
#include "components/ui/ReportColumnType.h"
#include "components/ui/ReportContext.h"

#include "components/database/CombinedProjectsHolder.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"

#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/TestClock.h"
#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/DisposeBag.h"

#include "tests/components/database/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>

#include <cmath>
#include <limits>

using namespace ZelmorUI;
using ZelmorDatabase::AppActivity;
using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::DateRange;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::TaskActivity;
using Proto = ReportColumnSortDescriptorPrototype;
using T = ReportColumnType;

namespace {

const QString clientWeb = QString::fromUtf8("Client \u203A Web");

// Projects 1 "Client" with 2 "Web" below it, and 3 "Admin".
std::shared_ptr<const ReportContext> projectsContext()
{
    std::vector<ZelmorDatabase::Project> projects;
    for (const auto& [id, title, parent] :
         {std::tuple<int64_t, const char*, std::optional<int64_t>>{1, "Client", std::nullopt},
          {2, "Web", 1},
          {3, "Admin", std::nullopt}}) {
        ZelmorDatabase::Project project;
        project.id = id;
        project.title = QString::fromUtf8(title);
        project.parentID = parent;
        project.sortOrder = id;
        projects.push_back(project);
    }
    return std::make_shared<const ReportContext>(
        std::make_shared<const ZelmorDatabase::CombinedProjectsHolder>(projects));
}

AppActivityWithStrings app(int64_t id, double start, double end, const QString& title,
                           std::optional<int64_t> project)
{
    AppActivity activity = storetest::activity(start, end, title);
    activity.id = id;
    activity.projectID = project;
    return {activity, std::nullopt};
}

TaskActivity entry(int64_t id, double start, std::optional<double> end, const QString& title,
                   std::optional<int64_t> project, const QString& notes = {})
{
    TaskActivity task;
    task.id = id;
    task.startDate = start;
    task.endDate = end;
    task.title = title;
    task.projectID = project;
    if (!notes.isEmpty()) task.notes = notes;
    return task;
}

ReportColumnGrouping grouping(QSet<ReportColumnType> columns, bool apps = true, bool tasks = true)
{
    return ReportColumnGrouping({std::move(columns), {apps, tasks}});
}

std::vector<ReportColumnSortDescriptor> descriptors(const std::vector<Proto>& prototypes)
{
    return ReportColumnSortDescriptor::instantiate(prototypes, ReportColumnGrouping::allColumnsByType());
}

const std::vector<Proto> defaultOrder{{T::duration, true}, {T::project, false}, {T::title, false}};

// "project | title | notes | timespan start-end | seconds" per row, for readable expectations.
std::vector<QString> describe(const ColumnReport::Rows& rows, const ReportContext& context)
{
    std::vector<QString> lines;
    for (const auto& row : rows) {
        QStringList parts;
        const auto& d = row->nodeType();
        if (d.isGroupedBy(T::project)) parts << context.projectTitle(d.projectID());
        if (d.isGroupedBy(T::title)) parts << d.title();
        if (d.isGroupedBy(T::notes)) parts << d.notes();
        if (d.isGroupedBy(T::timespan))
            parts << QStringLiteral("%1-%2").arg(d.timespan().start).arg(d.timespan().end);
        parts << QString::number(row->duration());
        lines.push_back(parts.join(QStringLiteral(" | ")));
    }
    return lines;
}

template <typename T> std::shared_ptr<const std::vector<T>> shared(const std::vector<T>& list)
{
    return std::make_shared<const std::vector<T>>(list);
}

// Kind (application activity?) and id of each of the row's activities.
std::vector<std::pair<bool, int64_t>> members(const ReportRow& row)
{
    std::vector<std::pair<bool, int64_t>> result;
    for (const ActivityWrapper& activity : row.activities())
        result.emplace_back(activity.isAppActivity(), activity.id());
    return result;
}

ColumnReport::Rows reportRows(const FlatActivityHolder::ActivityList& list)
{
    ColumnReport::Rows rows;
    for (const auto& item : list.items) {
        auto row = std::dynamic_pointer_cast<const ReportRow>(item);
        EXPECT_TRUE(row);
        if (row) rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(ReportColumnTypeTest, RawValuesAndColumnIdentifiersRoundTripAndRefuseTheRest)
{
    const std::vector<std::pair<T, const char*>> known{{T::duration, "duration"},
                                                       {T::project, "project"},
                                                       {T::title, "title"},
                                                       {T::notes, "notes"},
                                                       {T::timespan, "timespan"}};
    for (const auto& [type, raw] : known) {
        EXPECT_EQ(rawValue(type), QString::fromLatin1(raw));
        EXPECT_EQ(columnIdentifier(type), QStringLiteral("report_") + QString::fromLatin1(raw));
        EXPECT_EQ(reportColumnTypeFromColumnIdentifier(columnIdentifier(type)), type);
        EXPECT_EQ(reportColumnTypeFromRawValue(QString::fromLatin1(raw)), type);
    }
    for (const char* other : {"duration", "report_", "report_Duration", "dateRange", "details",
                              "report_durations", "Report_title", ""})
        EXPECT_EQ(reportColumnTypeFromColumnIdentifier(QString::fromLatin1(other)), std::nullopt) << other;
}

TEST(ReportColumnSortDescriptorPrototypeTest, CodingRoundTripsAndRefusesMalformedOrdersAsAWhole)
{
    const QByteArray encoded = Proto::encode(defaultOrder);
    EXPECT_EQ(Proto::decode(encoded), defaultOrder);
    EXPECT_EQ(QJsonDocument::fromJson(encoded).array().at(0).toObject().value(QStringLiteral("columnType")),
              QStringLiteral("duration"));
    EXPECT_EQ(Proto::decode("[]"), std::vector<Proto>{});
    // Keys of a later version do not matter.
    EXPECT_EQ(Proto::decode(R"([{"columnType":"notes","descending":false,"locale":"de"}])"),
              (std::vector<Proto>{{T::notes, false}}));

    for (const char* bad :
         {"", "not json", "{}", R"({"columnType":"title","descending":true})", R"([{"columnType":"title"}])",
          R"([{"descending":true}])", R"([{"columnType":"title","descending":1}])",
          R"([{"columnType":2,"descending":true}])", R"([{"columnType":"dateRange","descending":true}])",
          R"([{"columnType":"title","descending":true}, 7])", "[null]"})
        EXPECT_EQ(Proto::decode(bad), std::nullopt) << bad;
    // Far larger than any order: refused before parsing.
    QByteArray huge = "[";
    for (int i = 0; i < 5000; ++i)
        huge += R"({"columnType":"title","descending":true},)";
    huge += R"({"columnType":"title","descending":true}])";
    EXPECT_EQ(Proto::decode(huge), std::nullopt);
}

TEST(ReportColumnSortDescriptorPrototypeTest, SortDescriptorFormAndRestriction)
{
    EXPECT_EQ(Proto({T::title, true}).asSortDescriptor(),
              (platform::ui::SortDescriptor{QStringLiteral("report_title"), false}));
    EXPECT_EQ(Proto({T::duration, false}).asSortDescriptor(),
              (platform::ui::SortDescriptor{QStringLiteral("report_duration"), true}));

    const std::vector<Proto> order{
        {T::title, false}, {T::duration, true}, {T::project, true}, {T::title, true}};
    EXPECT_EQ(restrictedTo(order, {T::title, T::notes}),
              (std::vector<Proto>{{T::title, false}, {T::title, true}}));
    EXPECT_EQ(restrictedTo(order, {T::project, T::duration}),
              (std::vector<Proto>{{T::duration, true}, {T::project, true}}));
    EXPECT_TRUE(restrictedTo(order, {}).empty());
    // Instantiation keeps order and direction.
    const auto bound = descriptors(order);
    ASSERT_EQ(bound.size(), 4u);
    EXPECT_EQ(bound[2].column->type(), T::project);
    EXPECT_EQ(bound[2].prototype(), (Proto{T::project, true}));
}

TEST(ReportColumnGroupingTest, ColumnsSettingsAndAnalyticsAttributes)
{
    const auto& all = ReportColumnGrouping::allColumns();
    ASSERT_EQ(all.size(), 5u);
    QSet<QString> identifiers;
    for (const ReportColumn* column : all) {
        EXPECT_EQ(ReportColumnGrouping::allColumnsByType().value(column->type()), column);
        identifiers.insert(column->columnIdentifier());
        const auto tableColumn = column->makeTableColumn();
        EXPECT_EQ(tableColumn.identifier, column->columnIdentifier());
        EXPECT_FALSE(tableColumn.title.isEmpty());
        EXPECT_LE(tableColumn.minWidth, tableColumn.maxWidth);
        EXPECT_EQ(tableColumn.sortDescriptorPrototype, column->sortDescriptorPrototype().asSortDescriptor());
    }
    EXPECT_EQ(identifiers.size(), 5);
    // Durations sort longest first on the first click, texts from A.
    EXPECT_TRUE(
        ReportColumnGrouping::allColumnsByType().value(T::duration)->sortDescriptorPrototype().descending);
    EXPECT_FALSE(
        ReportColumnGrouping::allColumnsByType().value(T::title)->sortDescriptorPrototype().descending);

    const ReportColumnGrouping titleAndDuration = grouping({T::duration, T::title}, false, true);
    ASSERT_EQ(titleAndDuration.columns().size(), 2u);
    EXPECT_EQ(titleAndDuration.columns()[0]->type(), T::title); // table order, not set order
    EXPECT_EQ(titleAndDuration.groupedBy(), ReportRowDescriptorWithHash::bit(T::title));
    EXPECT_EQ(titleAndDuration.settings().includedEntities.includedActivityTypes(),
              QSet<ActivityType>{ActivityType::timeEntry});
    EXPECT_EQ(grouping({}, true, true).settings().includedEntities.includedActivityTypes(),
              (QSet<ActivityType>{ActivityType::applicationActivity, ActivityType::timeEntry}));
    EXPECT_TRUE(grouping({}, false, false).settings().includedEntities.includedActivityTypes().isEmpty());

    const QVariantMap attributes = titleAndDuration.attributesForAnalyticsEvents();
    EXPECT_EQ(attributes.value(QStringLiteral("columns")), QStringLiteral("title,duration"));
    EXPECT_EQ(attributes.value(QStringLiteral("column_title")), true);
    EXPECT_EQ(attributes.value(QStringLiteral("column_project")), false);
    EXPECT_EQ(attributes.value(QStringLiteral("appActivitiesIncluded")), false);
    EXPECT_EQ(attributes.value(QStringLiteral("taskActivitiesIncluded")), true);

    const auto defaults = ReportColumnGrouping::Settings::defaultSettings();
    EXPECT_EQ(defaults.columns, (QSet<T>{T::duration, T::project, T::title}));
    EXPECT_EQ(ReportColumnGrouping::Settings::fromJson(defaults.toJson()), defaults);
    const auto later = QJsonDocument::fromJson(
        R"({"columns":["title","billable"],"includedEntities":{"appActivities":false,"taskActivities":true}})");
    EXPECT_EQ(ReportColumnGrouping::Settings::fromJson(later.object()),
              (ReportColumnGrouping::Settings{{T::title}, {false, true}}));
    for (const char* bad :
         {"{}", R"({"columns":"title","includedEntities":{"appActivities":true,"taskActivities":true}})",
          R"({"columns":[1],"includedEntities":{"appActivities":true,"taskActivities":true}})",
          R"({"columns":[],"includedEntities":{"appActivities":"yes","taskActivities":true}})"})
        EXPECT_EQ(ReportColumnGrouping::Settings::fromJson(QJsonDocument::fromJson(bad).object()),
                  std::nullopt)
            << bad;
}

// A morning: two Web entries and one Admin entry; windows recorded meanwhile, some
// under the entries and some outside them.
class ColumnReportRowsTest : public ::testing::Test {
protected:
    std::shared_ptr<const ReportContext> context = projectsContext();
    std::vector<TaskActivity> entries{
        entry(1, 1000, 2000, QStringLiteral("Homepage"), 2, QStringLiteral("v2")),
        entry(2, 3000, 3600, QStringLiteral("Homepage"), 2),
        entry(3, 2000, 2300, QStringLiteral("Invoices"), 3)};
    std::vector<AppActivityWithStrings> apps{
        app(10, 900, 1100, QStringLiteral("Homepage"), 2),         // 100 s before the first entry
        app(11, 1100, 1900, QStringLiteral("Mail"), std::nullopt), // under entry 1: counted nowhere
        app(12, 2300, 2600, QStringLiteral("Mail"), std::nullopt),
        app(13, 2600, 2700, QStringLiteral("Mail"), 99), // a deleted project: unassigned
    };

    std::shared_ptr<const ReportColumnGroupingWithContext> report(const ReportColumnGrouping& g,
                                                                  const std::vector<Proto>& order) const
    {
        return std::make_shared<const ReportColumnGroupingWithContext>(
            std::make_shared<const ReportColumnGrouping>(g), context, descriptors(order));
    }

    ColumnReport::Rows rows(const ReportColumnGrouping& g, const std::vector<Proto>& order = defaultOrder,
                            double now = 0) const
    {
        return ColumnReport::rows(report(g, order), shared(apps), shared(entries), now);
    }
};

TEST_F(ColumnReportRowsTest, GroupsSumsAndCountsTimeUnderAnEntryOnce)
{
    const auto both = rows(grouping({T::duration, T::project, T::title}));
    EXPECT_EQ(describe(both, *context),
              (std::vector<QString>{clientWeb + QStringLiteral(" | Homepage | 1700"),
                                    QStringLiteral("(Unassigned) | Mail | 400"),
                                    QStringLiteral("Admin | Invoices | 300")}));
    // Members in time order, the entries' and the windows' apart.
    EXPECT_EQ(members(*both[0]), (std::vector<std::pair<bool, int64_t>>{{true, 10}, {false, 1}, {false, 2}}));
    EXPECT_EQ(both[0]->dateRanges(), (std::vector<DateRangeHolder>{{900, 2000}, {3000, 3600}}));
    // What the row shows outside the report's own cells.
    EXPECT_EQ(both[0]->titleText(), clientWeb + QStringLiteral(" – Homepage"));
    EXPECT_EQ(both[0]->title(), QStringLiteral("Homepage"));
    EXPECT_EQ(both[0]->firstDetailObject().kind, ActivityListDetail::Kind::project);
    EXPECT_EQ(both[0]->images(), QStringList{QStringLiteral("org.kde.kate")});
    EXPECT_EQ(both[1]->firstDetailObject(),
              (ActivityListDetail{ActivityListDetail::Kind::project, QString()}));

    // Each kind on its own counts all of its time.
    EXPECT_EQ(
        describe(rows(grouping({T::project}, true, false)), *context),
        (std::vector<QString>{QStringLiteral("(Unassigned) | 1200"), clientWeb + QStringLiteral(" | 200")}));
    EXPECT_EQ(describe(rows(grouping({T::project}, false, true)), *context),
              (std::vector<QString>{clientWeb + QStringLiteral(" | 1600"), QStringLiteral("Admin | 300")}));
    EXPECT_TRUE(rows(grouping({T::project}, false, false)).empty());
    EXPECT_EQ(rows(grouping({T::project}))[0]->title(), std::nullopt); // not grouped by title
    // No grouping column: one row with the total.
    EXPECT_EQ(describe(rows(grouping({T::duration})), *context),
              (std::vector<QString>{QStringLiteral("2400")}));
}

TEST_F(ColumnReportRowsTest, TimespanSplitsGroupsIntoRunsOfTouchingOrOverlappingMembers)
{
    const auto spans = rows(grouping({T::project, T::title, T::timespan}, false, true),
                            {{T::timespan, false}, {T::duration, true}});
    EXPECT_EQ(describe(spans, *context),
              (std::vector<QString>{clientWeb + QStringLiteral(" | Homepage | 1000-2000 | 1000"),
                                    QStringLiteral("Admin | Invoices | 2000-2300 | 300"),
                                    clientWeb + QStringLiteral(" | Homepage | 3000-3600 | 600")}));
    // An entry that starts where one of its group ends joins that row.
    entries.push_back(entry(4, 3600, 3700, QStringLiteral("Homepage"), 2));
    const auto joined = rows(grouping({T::title, T::timespan}, false, true), {{T::timespan, false}});
    ASSERT_EQ(joined.size(), 3u);
    EXPECT_EQ(joined[2]->nodeType().timespan(), (DateRange{3000, 3700}));
    EXPECT_EQ(joined[2]->duration(), 700);
    EXPECT_EQ(joined[2]->title(), QStringLiteral("Homepage"));
    // The text shows start and end.
    const QString text = ReportColumnGroupingWithContext(
                             std::make_shared<const ReportColumnGrouping>(grouping({T::timespan})), context)
                             .text(T::timespan, joined[2]->nodeType(), joined[2]->duration());
    EXPECT_TRUE(text.contains(QStringLiteral(" – "))) << text.toStdString();
}

TEST_F(ColumnReportRowsTest, NotesRunningEntriesAndDamagedRows)
{
    entries.push_back(entry(5, 5000, std::nullopt, QStringLiteral("Homepage"), 2, QStringLiteral("v2")));
    TaskActivity deleted = entry(6, 100, 200, QStringLiteral("Homepage"), 2);
    deleted.deletedAt = 300;
    entries.push_back(deleted);
    entries.push_back(entry(7, 7000, 6000, QStringLiteral("Backwards"), 2));
    apps.push_back(app(20, std::nan(""), 10, QStringLiteral("NaN"), 2));
    apps.push_back(app(21, 10, std::numeric_limits<double>::quiet_NaN(), QStringLiteral("NaN"), 2));
    const auto byNotes = rows(grouping({T::notes}, false, true), {{T::notes, false}}, /*now*/ 5250);
    EXPECT_EQ(describe(byNotes, *context),
              (std::vector<QString>{QStringLiteral(" | 900"), QStringLiteral("v2 | 1250")}));
    // A running entry whose start lies ahead of the clock counts nothing yet.
    EXPECT_EQ(describe(rows(grouping({T::notes}, false, true), {{T::notes, false}}, 10), *context).back(),
              QStringLiteral("v2 | 1000"));
    // Windows without a usable span count nothing.
    EXPECT_EQ(describe(rows(grouping({T::duration}, true, false)), *context),
              (std::vector<QString>{QStringLiteral("1400")}));
    // Within a span only its part counts.
    const auto clipped = ColumnReport::rows(report(grouping({T::duration}), {}), shared(apps),
                                            shared(entries), 5250, DateRangeHolder{1500, 3300});
    EXPECT_EQ(describe(clipped, *context), (std::vector<QString>{QStringLiteral("1500")}));
}

TEST_F(ColumnReportRowsTest, TitlesOfWindowsAndProjectsWithoutDetails)
{
    AppActivityWithStrings privateWindow = app(30, 4000, 4100, QStringLiteral("Secret bank"), std::nullopt);
    privateWindow.activity.isPrivate = true;
    AppActivityWithStrings documentOnly = app(31, 4100, 4200, QString(), std::nullopt);
    documentOnly.activity.windowTitle.reset();
    documentOnly.activity.documentTitle = QStringLiteral("Report.odt");
    AppActivityWithStrings bare = app(32, 4200, 4300, QString(), std::nullopt);
    bare.activity.applicationName.reset();
    AppActivityWithStrings named = bare;
    named.application = ZelmorDatabase::Application{};
    named.application->name = QStringLiteral("Kate (from the applications)");
    EXPECT_EQ(ColumnReport::title(named), QStringLiteral("Kate (from the applications)"));
    EXPECT_EQ(ColumnReport::title(privateWindow), QStringLiteral("Kate"));
    EXPECT_EQ(ColumnReport::title(documentOnly), QStringLiteral("Report.odt"));
    EXPECT_EQ(ColumnReport::title(bare), QStringLiteral("org.kde.kate"));

    // Without the projects (not read yet) ids stay as they are and are named by number.
    const ReportContext unknown;
    EXPECT_EQ(unknown.resolvedProjectID(99), 99);
    EXPECT_EQ(unknown.projectTitle(99), QStringLiteral("Project 99"));
    EXPECT_EQ(context->resolvedProjectID(99), std::nullopt);
    EXPECT_EQ(context->projectTitle(2), clientWeb);
    // An entry without title shows a stand-in in its cell.
    const ReportColumnGroupingWithContext withContext(
        std::make_shared<const ReportColumnGrouping>(grouping({T::title, T::duration})), context);
    const ReportRowDescriptorWithHash untitled(ReportRowDescriptorWithHash::bit(T::title), std::nullopt, {},
                                               {}, {});
    EXPECT_FALSE(withContext.text(T::title, untitled, 0).isEmpty());
    EXPECT_EQ(withContext.text(T::duration, untitled, 3900), QStringLiteral("1h 5m"));
    EXPECT_TRUE(withContext.text(T::notes, untitled, 0).isEmpty()); // not a shown column
}

TEST_F(ColumnReportRowsTest, SortOrdersTable)
{
    entries = {entry(1, 0, 100, QStringLiteral("task 10"), 3),
               entry(2, 100, 300, QStringLiteral("Task 2"), 2),
               entry(3, 300, 400, QStringLiteral("alpha"), 2), entry(4, 400, 500, QStringLiteral("Beta"), 3),
               entry(5, 500, 600, QStringLiteral("beta"), std::nullopt)};
    apps.clear();
    const auto g = grouping({T::project, T::title, T::duration});
    const QString web = clientWeb;
    struct Case {
        std::vector<Proto> order;
        std::vector<QString> titles;
    };
    const std::vector<Case> cases{
        // Letter case aside, digits by value; equal texts of other case keep time order.
        {{{T::title, false}}, {"alpha", "Beta", "beta", "Task 2", "task 10"}},
        {{{T::title, true}}, {"task 10", "Task 2", "Beta", "beta", "alpha"}},
        {{{T::duration, true}, {T::title, false}}, {"Task 2", "alpha", "Beta", "beta", "task 10"}},
        {{{T::duration, false}, {T::title, true}}, {"task 10", "Beta", "beta", "alpha", "Task 2"}},
        // "(Unassigned)" < "Admin" < "Client › Web"
        {{{T::project, false}, {T::title, false}}, {"beta", "Beta", "task 10", "alpha", "Task 2"}},
        {{{T::project, true}}, {"Task 2", "alpha", "task 10", "Beta", "beta"}},
        // No order: as the groups begin.
        {{}, {"task 10", "Task 2", "alpha", "Beta", "beta"}},
    };
    for (const Case& c : cases) {
        std::vector<QString> titles;
        for (const auto& row : rows(g, c.order))
            titles.push_back(row->nodeType().title());
        EXPECT_EQ(titles, c.titles) << Proto::encode(c.order).toStdString();
    }
}

TEST_F(ColumnReportRowsTest, RowsOfTheSameGroupAreEqualAcrossComputations)
{
    const auto g = grouping({T::project, T::title, T::timespan});
    const auto first = rows(g);
    apps.push_back(app(40, 9000, 9100, QStringLiteral("New"), 3));
    const auto second = rows(g);
    ASSERT_EQ(second.size(), first.size() + 1);
    for (const auto& row : first) {
        const auto same = std::find_if(second.begin(), second.end(), [&](const auto& other) {
            return other->nodeType() == row->nodeType();
        });
        ASSERT_NE(same, second.end());
        EXPECT_EQ((*same)->nodeType().hash(), row->nodeType().hash());
    }
    // Different groupings never collide, even with the same values.
    const ReportRowDescriptorWithHash titleOnly(ReportRowDescriptorWithHash::bit(T::title), 2,
                                                QStringLiteral("x"), {}, {});
    const ReportRowDescriptorWithHash titleAndProject(ReportRowDescriptorWithHash::bit(T::title) |
                                                          ReportRowDescriptorWithHash::bit(T::project),
                                                      2, QStringLiteral("x"), {}, {});
    EXPECT_NE(titleOnly, titleAndProject);
    EXPECT_EQ(titleOnly.projectID(), std::nullopt); // a field of a column not grouped by stays empty
    // A group split by time is the same row as one made with its span.
    const ReportRowDescriptorWithHash split = titleOnly.withTimespan({10, 20});
    const ReportRowDescriptorWithHash made(ReportRowDescriptorWithHash::bit(T::title) |
                                               ReportRowDescriptorWithHash::bit(T::timespan),
                                           std::nullopt, QStringLiteral("x"), {}, {10, 20});
    EXPECT_EQ(split, made);
    EXPECT_EQ(split.hash(), made.hash());
    EXPECT_NE(split, titleOnly.withTimespan({10, 21}));
}

namespace {

// The report stream's inputs as relays a test drives.
struct ReportInputs {
    platform::rx::BehaviorRelay<std::shared_ptr<const ReportContext>> context{projectsContext()};
    platform::rx::BehaviorRelay<std::shared_ptr<const ReportColumnGrouping>> grouping{
        std::make_shared<const ReportColumnGrouping>()};
    platform::rx::BehaviorRelay<std::vector<ReportColumnSortDescriptor>> sort{descriptors(defaultOrder)};
    platform::rx::BehaviorRelay<std::vector<AppActivityWithStrings>> apps{
        std::vector<AppActivityWithStrings>{app(1, 0, 100, QStringLiteral("A"), 2)}};
    platform::rx::BehaviorRelay<std::vector<TaskActivity>> tasks{std::vector<TaskActivity>{}};
    platform::rx::BehaviorRelay<bool> active{false};

    platform::rx::Observable<std::optional<FlatActivityHolder::ActivityList>>
    stream(platform::OperationQueue* queue)
    {
        return makeColumnReportObservable(context.asObservable(), grouping.asObservable(),
                                          sort.asObservable(), apps.asObservable(), tasks.asObservable(),
                                          active.asObservable(), queue);
    }
};

} // namespace

TEST(ColumnReportObservableTest, ComputesOnlyWhileActiveAndOnlyForNewInputs)
{
    ReportInputs inputs;
    std::vector<std::optional<FlatActivityHolder::ActivityList>> lists;
    platform::rx::DisposeBag bag;
    inputs.stream(nullptr).subscribe([&](const auto& list) { lists.push_back(list); }).disposed(bag);
    EXPECT_TRUE(lists.empty());
    inputs.apps.accept({app(1, 0, 100, QStringLiteral("A"), 2), app(2, 100, 150, QStringLiteral("B"), 3)});
    EXPECT_TRUE(lists.empty());

    inputs.active.accept(true); // one computation with what arrived meanwhile
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_TRUE(lists[0]);
    EXPECT_EQ(lists[0]->items.size(), 2u);
    ASSERT_TRUE(lists[0]->context);
    EXPECT_EQ(lists[0]->context->grouping().settings(), ReportColumnGrouping::Settings::defaultSettings());

    inputs.active.accept(false);
    inputs.active.accept(true); // nothing new: nothing computed
    EXPECT_EQ(lists.size(), 1u);

    inputs.grouping.accept(std::make_shared<const ReportColumnGrouping>(grouping({T::duration})));
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[1]->items.size(), 1u);
    EXPECT_EQ(lists[1]->items[0]->duration(), 150);
    EXPECT_EQ(lists[1]->visibleColumns, QStringList{QStringLiteral("report_duration")});

    inputs.sort.accept(descriptors({{T::duration, false}}));
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[2]->context->sortDescriptors(), descriptors({{T::duration, false}}));
    // A context the store could not read yet still gives a report.
    inputs.context.accept(nullptr);
    EXPECT_EQ(lists.size(), 4u);
}

TEST(ColumnReportObservableTest, OnTheQueueOnlyTheNewestInputsAreDelivered)
{
    platform::OperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    // Holds the queue until the test has sent all its inputs.
    QSemaphore gate;
    queue.addOperation([&gate] { gate.acquire(); });

    ReportInputs inputs;
    inputs.active.accept(true);
    std::vector<std::optional<FlatActivityHolder::ActivityList>> lists;
    platform::rx::DisposeBag bag;
    inputs.stream(&queue).subscribe([&](const auto& list) { lists.push_back(list); }).disposed(bag);
    for (int n = 2; n <= 5; ++n) {
        std::vector<AppActivityWithStrings> apps;
        for (int i = 0; i < n; ++i)
            apps.push_back(app(i + 1, i * 100, i * 100 + 50, QStringLiteral("T%1").arg(i), 2));
        inputs.apps.accept(apps);
    }
    EXPECT_TRUE(lists.empty()); // nothing arrives while the work is queued
    gate.release();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !lists.empty() && queue.operationCount() == 0; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]->items.size(), 5u);
}

TEST(ColumnReportObservableTest, LocalWebReportReadsTheRangeAndFollowsTheStore)
{
    const auto db = ZelmorDatabase::PotentiallyMutableDatabase::open(storetest::storePath());
    ASSERT_TRUE(db);
    platform::TestClock clock(ZelmorDatabase::dateTimeFromReferenceSeconds(5000));
    platform::ScopedCurrentClock scopedClock(&clock);
    db->mutate([](ZelmorDatabase::DatabaseMutator& m) {
        m.insertAppActivity(storetest::activity(1000, 1600, QStringLiteral("Inside")));
        m.insertAppActivity(storetest::activity(9000, 9100, QStringLiteral("Outside")));
        m.insertTaskActivity(entry(0, 1200, std::nullopt, QStringLiteral("Running"), std::nullopt));
    });
    ReportInputs inputs;
    inputs.grouping.accept(std::make_shared<const ReportColumnGrouping>(grouping({T::title, T::duration})));
    platform::rx::BehaviorRelay<ZelmorDatabase::DateRangeHolder> range({0, 5000});
    platform::OperationQueue queue;
    std::vector<std::optional<FlatActivityHolder::ActivityList>> lists;
    platform::rx::DisposeBag bag;
    makeColumnReportWebObservable(db, inputs.context.asObservable(), range.asObservable(),
                                  inputs.grouping.asObservable(), inputs.sort.asObservable(),
                                  inputs.active.asObservable(), &queue)
        .subscribe([&](const auto& list) { lists.push_back(list); })
        .disposed(bag);
    inputs.active.accept(true);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return lists.size() == 1; }));
    ASSERT_TRUE(lists[0]);
    // The running entry reaches to now (5000) and covers the window from 1200 on.
    EXPECT_EQ(describe(reportRows(*lists[0]), ReportContext()),
              (std::vector<QString>{QStringLiteral("Running | 3800"), QStringLiteral("Inside | 200")}));

    db->mutate([](ZelmorDatabase::DatabaseMutator& m) {
        m.insertAppActivity(storetest::activity(100, 400, QStringLiteral("Earlier")));
    });
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return lists.size() == 2; }));
    EXPECT_EQ(lists[1]->items.size(), 3u);
    range.accept({8000, 10000});
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return lists.size() == 3; }));
    // Without a queue of the window's the report is computed on a global queue.
    std::vector<std::optional<FlatActivityHolder::ActivityList>> global;
    makeColumnReportWebObservable(db, inputs.context.asObservable(), range.asObservable(),
                                  inputs.grouping.asObservable(), inputs.sort.asObservable(),
                                  inputs.active.asObservable())
        .subscribe([&](const auto& list) { global.push_back(list); })
        .disposed(bag);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return global.size() == 1; }));
    EXPECT_EQ(global[0]->items.size(), 1u);
    // Only the range's part counts: the entry ran until now, before the range.
    EXPECT_EQ(describe(reportRows(*lists[2]), ReportContext()),
              (std::vector<QString>{QStringLiteral("Outside | 100")}));
}
