#include "components/ui/TimelineDataSource.h"

#include <gtest/gtest.h>

using namespace ZelmorUI;
using ZelmorDatabase::AppActivity;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::Predicate;
using ZelmorDatabase::TaskActivity;

namespace {

const DateRangeHolder kDay{800000000, 800000000 + 86400};

AppActivity app(int64_t id, QString title, std::optional<int64_t> project)
{
    AppActivity a;
    a.id = id;
    a.startDate = kDay.startDate + id * 600;
    a.endDate = a.startDate + 600;
    a.bundleIdentifier = QStringLiteral("org.gnome.TextEditor");
    a.windowTitle = title;
    a.projectID = project;
    return a;
}

// Which elements of a kind the timeline draws dimmed, by id.
std::vector<int64_t> dimmed(const TimelineDataSource::Snapshot& snapshot,
                            TimelineDataSource::TimelineKind kind)
{
    std::vector<int64_t> ids;
    for (const auto& timeline : TimelineDataSource::build(snapshot).timelines)
        if (timeline.kind == kind)
            for (const TimelineElement& element : timeline.elements)
                if (element.dimmed) ids.push_back(element.identifier);
    return ids;
}

} // namespace

// The timeline dims exactly what the lists leave out: their search rule, the
// filter's rule (which no time entry passes) and the selected projects.
TEST(TimelineDimmingTest, DimsWhatTheListsLeaveOut)
{
    TaskActivity entry;
    entry.id = 9;
    entry.startDate = kDay.startDate + 60;
    entry.endDate = kDay.startDate + 120;
    entry.title = QStringLiteral("Résumé review");
    entry.projectID = 2;
    TimelineDataSource::Snapshot snapshot;
    snapshot.dateRange = kDay;
    snapshot.appActivities = {app(1, QStringLiteral("Résumé.odt"), 1), app(2, QStringLiteral("Mail"), 2)};
    snapshot.taskActivities = {entry};
    using Kind = TimelineDataSource::TimelineKind;

    snapshot.searchQuery = QStringLiteral("resume");
    EXPECT_EQ(dimmed(snapshot, Kind::appActivities), std::vector<int64_t>{2});
    EXPECT_TRUE(dimmed(snapshot, Kind::taskActivities).empty());

    snapshot.searchQuery.reset();
    snapshot.filter = ActivityPredicate::rule(Predicate::comparison(
        Predicate::Field::title, Predicate::Operator::contains, QStringLiteral("mail")));
    EXPECT_EQ(dimmed(snapshot, Kind::appActivities), (std::vector<int64_t>{1, 2}))
        << "a rule keeps its own case rule";
    snapshot.filter = ActivityPredicate::rule(Predicate::comparison(
        Predicate::Field::title, Predicate::Operator::contains, QStringLiteral("Mail")));
    EXPECT_EQ(dimmed(snapshot, Kind::appActivities), std::vector<int64_t>{1});
    EXPECT_EQ(dimmed(snapshot, Kind::taskActivities), std::vector<int64_t>{9});

    snapshot.filter.reset();
    snapshot.projects = ActivityPredicate::projects({1});
    EXPECT_EQ(dimmed(snapshot, Kind::appActivities), std::vector<int64_t>{2});
    EXPECT_EQ(dimmed(snapshot, Kind::taskActivities), std::vector<int64_t>{9});
}
