#include "app/shell/pages/DetailLayout.h"
#include "app/shell/pages/OverviewLayout.h"
#include "app/shell/pages/ReportsLayout.h"
#include "app/shell/pages/TeamsLayout.h"

#include "components/legacy/MainAppPreferences.h"
#include "components/ui/ActivityListViewModel.h"
#include "components/ui/TimelineDataSource.h"
#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/Creation.h"
#include "platform/ui/SegmentedControl.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Sections = std::vector<DashboardSection>;
using SectionsOrNone = std::optional<Sections>;

ZelmorLegacy::MainAppPreferences& preferences()
{
    return ZelmorLegacy::MainAppPreferences::sharedInstance();
}

template <typename T> std::vector<T> collect(const platform::rx::Observable<T>& stream)
{
    std::vector<T> values;
    stream.subscribe([&](const T& value) { values.push_back(value); }).dispose();
    return values;
}

// One section holding a label, as the no-data builder makes it.
Sections noDataSections(QWidget* view)
{
    DashboardSection section;
    section.items.push_back({DashboardSection::Item::SimpleView{view},
                             {DashboardSection::Item::WidthSizingMode::Fixed{10}},
                             {DashboardSection::Item::HeightSizingMode::Fixed{10}},
                             false});
    return {section};
}

TEST(PageShells, FixedAnswersOfTheFourPages)
{
    DetailLayout detail;
    OverviewLayout overview;
    ReportsLayout reports;
    TeamsLayout teams;
    struct Row {
        MainWindowLayout* page;
        QString title;
        QString identifier;
        bool canBeHidden;
        bool mayShowTimeline;
        bool preview;
    };
    const std::vector<Row> rows{
        {&detail, "Activities", "DetailLayout", false, true, true},
        {&overview, "Stats", "OverviewLayout", false, false, false},
        {&reports, "Reports", "ReportsLayout", false, false, false},
        {&teams, "Teams", "TeamsLayout", true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.identifier.toStdString());
        EXPECT_EQ(row.page->title(), row.title);
        EXPECT_EQ(row.page->layoutIdentifier(), row.identifier);
        EXPECT_EQ(row.page->canBeHidden(), row.canBeHidden);
        EXPECT_EQ(row.page->mayShowTimeline(), row.mayShowTimeline);
        EXPECT_EQ(row.page->batchCreateTaskPreviewEnabled(), row.preview);
        EXPECT_EQ(collect(row.page->dateRangesForSelectedActivities()),
                  std::vector<std::vector<ZelmorDatabase::DateRangeHolder>>{{}});
    }
    EXPECT_EQ(overview.contentIdentifier(), QStringLiteral("OverviewLayout"));
    EXPECT_EQ(teams.contentIdentifier(), QStringLiteral("TeamsLayout"));
    EXPECT_EQ(reports.contentIdentifier(), QStringLiteral("ReportsLayout.new"));
    EXPECT_EQ(detail.contentIdentifier(), QStringLiteral("DetailLayout.UnifiedGrouping"));
    EXPECT_EQ(detail.accessoryView(), detail.modeSegment()->parentWidget());
    EXPECT_NE(reports.settingsController(), nullptr);
    EXPECT_EQ(detail.settingsController(), nullptr);

    // Teams: a total of 0 (present) counting nothing; Stats: no total yet, both kinds.
    EXPECT_EQ(collect(teams.totalVisibleDurationObservable()),
              (std::vector<TotalVisibleDuration>{{0.0, {}}}));
    const auto stats = collect(overview.totalVisibleDurationObservable());
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0].duration, std::nullopt);
    EXPECT_EQ(stats[0].includedActivityTypes.size(), 2);
}

TEST(PageShells, TimelinePermissionIsReadOnceAtCreation)
{
    preferences().setBool(true, QStringLiteral("OverviewLayout_mayShowTimeline"));
    preferences().setBool(true, QStringLiteral("ReportsLayout_mayShowTimeline"));
    OverviewLayout overview;
    ReportsLayout reports;
    preferences().setBool(false, QStringLiteral("OverviewLayout_mayShowTimeline"));
    preferences().setBool(false, QStringLiteral("ReportsLayout_mayShowTimeline"));
    EXPECT_TRUE(overview.mayShowTimeline());
    EXPECT_TRUE(reports.mayShowTimeline());
    EXPECT_FALSE(OverviewLayout().mayShowTimeline());
}

TEST(PageShells, TeamsShowsOneCardFillingThePage)
{
    TeamsLayout teams;
    const auto delivered = collect(teams.sections());
    ASSERT_EQ(delivered.size(), 1u);
    ASSERT_EQ(delivered[0].size(), 1u);
    ASSERT_EQ(delivered[0][0].items.size(), 1u);
    const DashboardSection::Item& card = delivered[0][0].items[0];
    EXPECT_TRUE(card.isFullWidth);
    const auto* kind = std::get_if<DashboardSection::Item::ViewController>(&card.kind);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->controller, teams.controller());
    EXPECT_EQ(delivered[0][0].header, nullptr);
}

TEST(PageShells, StatsShowsTheNoDataSectionsElseOneEmptyCard)
{
    QLabel explanation;
    platform::rx::BehaviorRelay<SectionsOrNone> noData{SectionsOrNone()};
    ZelmorUI::ActivityListViewModel activityList;
    auto overview = std::make_unique<OverviewLayout>();
    overview->prepare(nullptr, nullptr, platform::rx::just(ZelmorDatabase::DateRangeHolder{0, 1}),
                      activityList, nullptr, platform::rx::just(OverviewLayout::Elements()),
                      noData.asObservable(), nullptr, nullptr);
    std::vector<Sections> shown;
    const auto subscription = overview->sections().subscribe([&](const Sections& s) { shown.push_back(s); });
    noData.accept(noDataSections(&explanation));
    noData.accept(Sections());
    noData.accept(std::nullopt);
    ASSERT_EQ(shown.size(), 4u);
    ASSERT_EQ(shown[0].size(), 1u);
    EXPECT_TRUE(shown[0][0].items.at(0).isFullWidth) << "one empty card filling the page";
    EXPECT_EQ(shown[1], noDataSections(&explanation));
    EXPECT_TRUE(shown[2].empty()) << "an empty no-data array is shown as it is";
    EXPECT_EQ(shown[3], shown[0]);

    overview.reset();
    noData.accept(std::nullopt);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_TRUE(shown[4].empty()) << "nothing once the page is gone";
    subscription.dispose();
}

TEST(PageShells, ActivitiesAndReportsPreferTheNoDataSectionsOverTheirOwn)
{
    QLabel header;
    QLabel explanation;
    platform::rx::BehaviorRelay<SectionsOrNone> noData{SectionsOrNone()};
    ZelmorUI::ActivityListViewModel activityList;
    ZelmorUI::TimelineDataSource timelineDataSource;
    const auto range = platform::rx::just(ZelmorDatabase::DateRangeHolder{0, 1});

    DetailLayout detail;
    detail.prepare(nullptr, range, activityList, timelineDataSource, nullptr,
                   platform::rx::just(DetailLayout::Elements()), platform::rx::just(0.0), &header,
                   noData.asObservable(), nullptr, nullptr);
    ReportsLayout reports;
    reports.prepare(nullptr, range, platform::rx::empty<platform::ui::DateRange>(), activityList, nullptr,
                    platform::rx::just(0.0), platform::rx::just(ReportsLayout::Elements()), &header,
                    noData.asObservable(), nullptr);

    for (MainWindowLayout* page : std::vector<MainWindowLayout*>{&detail, &reports}) {
        SCOPED_TRACE(page->layoutIdentifier().toStdString());
        std::vector<Sections> shown;
        const auto subscription = page->sections().subscribe([&](const Sections& s) { shown.push_back(s); });
        noData.accept(noDataSections(&explanation));
        noData.accept(std::nullopt);
        ASSERT_EQ(shown.size(), 3u);
        ASSERT_EQ(shown[0].size(), 1u);
        EXPECT_TRUE(shown[0][0].items.empty());
        EXPECT_EQ(shown[0][0].header, &header) << "the page's own (empty) section under the header";
        EXPECT_EQ(shown[1], noDataSections(&explanation));
        EXPECT_EQ(shown[2], shown[0]);
        subscription.dispose();
    }
}

TEST(PageShells, TheModeSegmentFollowsTheStoredSectionAndTheExtraModes)
{
    struct Case {
        std::optional<qint64> stored;
        bool extraModes;
        int segments;
        int selected;
    };
    const std::vector<Case> cases{
        {std::nullopt, false, 3, 0}, {2, false, 3, 2}, {3, false, 3, 0}, {-1, false, 3, 0}, {4, true, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-100));
        preferences().setInt(c.stored, QStringLiteral("DetailLayout_selectedSection"));
        preferences().setBool(c.extraModes, QStringLiteral("DetailLayout_includeExtraGroupingModes"));
        DetailLayout detail;
        EXPECT_EQ(detail.modeSegment()->segmentCount(), c.segments);
        EXPECT_EQ(int(detail.groupingModes().size()), c.segments);
        EXPECT_EQ(detail.modeSegment()->selectedSegment(), c.selected);
    }
    preferences().setBool(std::nullopt, QStringLiteral("DetailLayout_includeExtraGroupingModes"));

    // Out of range does nothing; a mode applied is stored.
    preferences().setInt(std::nullopt, QStringLiteral("DetailLayout_selectedSection"));
    DetailLayout detail;
    detail.modeSegment()->setSelectedSegment(7);
    detail.applySelectedGroupingMode();
    EXPECT_EQ(detail.activeGroupingModeVariable().value(), nullptr);
    EXPECT_EQ(preferences().getInt(QStringLiteral("DetailLayout_selectedSection")), std::nullopt);
    platform::ui::SegmentedControl other(QStringList{"a", "b", "c"});
    other.setSelectedSegment(1);
    detail.segmentSelected(other);
    EXPECT_EQ(detail.modeSegment()->selectedSegment(), 1);
    EXPECT_EQ(detail.activeGroupingModeVariable().value(), detail.groupingModes()[1]);
    EXPECT_EQ(preferences().getInt(QStringLiteral("DetailLayout_selectedSection")), 1);
    EXPECT_EQ(detail.contentIdentifier(), QStringLiteral("DetailLayout.SplitGrouping"));
}

} // namespace
