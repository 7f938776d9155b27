#include "components/ui/BatchCreateTasksBehavior.h"

#include "components/database/DatabaseMutator.h"
#include "components/database/ErrorLogger.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/ui/ActivityMerger.h"
#include "components/ui/BatchCreateTasksSheetController.h"

#include "platform/rx/Schedulers.h"

#include <QHash>
#include <QPointer>

#include <algorithm>

namespace ZelmorUI {

using ZelmorDatabase::AppActivity;
using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::TaskActivity;

namespace {

struct Span {
    double start;
    double end;
};

// The parts of a span no entry covers; the covered spans are sorted by start.
std::vector<Span> uncovered(Span span, const std::vector<Span>& covered)
{
    std::vector<Span> pieces;
    double from = span.start;
    for (const Span& cover : covered) {
        if (cover.end <= from) continue;
        if (cover.start >= span.end) break;
        if (cover.start > from) pieces.push_back({from, cover.start});
        from = std::max(from, cover.end);
        if (from >= span.end) break;
    }
    if (from < span.end) pieces.push_back({from, span.end});
    return pieces;
}

TaskActivityProposal propose(Span piece, const std::vector<const AppActivityWithStrings*>& members,
                             std::optional<int64_t> suggestedProjectID)
{
    std::vector<AppActivity> clipped;
    QHash<QString, double> secondsByApplication;
    QString title;
    double titleSeconds = 0;
    for (const AppActivityWithStrings* member : members) {
        AppActivity part = member->activity;
        part.startDate = std::max(part.startDate, piece.start);
        part.endDate = std::min(part.endDate, piece.end);
        if (part.duration() <= 0) continue;
        const QString application = member->applicationTitle();
        const double seconds = secondsByApplication[application] += part.duration();
        // Ties keep the application seen first.
        if (seconds > titleSeconds) {
            titleSeconds = seconds;
            title = application;
        }
        clipped.push_back(std::move(part));
    }
    TaskActivityProposal proposal{{piece.start, piece.end}, suggestedProjectID, title};
    if (!proposal.projectID)
        proposal.projectID = ActivityMerger::guessAppropriateProject(clipped, piece.end - piece.start);
    return proposal;
}

} // namespace

std::vector<TaskActivityProposal>
BatchCreateTasksBehavior::proposals(const SortedAppActivities& sortedActivities,
                                    const std::vector<TaskActivity>& existingEntries,
                                    const DateRangeHolder& range, std::optional<int64_t> suggestedProjectID)
{
    std::vector<Span> covered;
    covered.reserve(existingEntries.size());
    for (const TaskActivity& entry : existingEntries) {
        if (entry.deletedAt) continue;
        covered.push_back({entry.startDate, entry.endDate.value_or(range.endDate)});
    }
    std::stable_sort(covered.begin(), covered.end(),
                     [](const Span& a, const Span& b) { return a.start < b.start; });

    std::vector<TaskActivityProposal> result;
    std::vector<const AppActivityWithStrings*> members;
    std::optional<Span> current;
    const auto close = [&] {
        if (!current) return;
        for (const Span& piece : uncovered(*current, covered))
            if (piece.end - piece.start >= kMinimumDuration)
                result.push_back(propose(piece, members, suggestedProjectID));
        members.clear();
        current.reset();
    };
    // Activities that began before the range may still reach into it.
    for (const AppActivityWithStrings& activity : sortedActivities.values()) {
        const double start = std::max(activity.activity.startDate, range.startDate);
        const double end = std::min(activity.activity.endDate, range.endDate);
        if (!(end > start)) continue;
        if (current && start - current->end < kMaximumGap) {
            current->end = std::max(current->end, end);
        } else {
            close();
            current = Span{start, end};
        }
        members.push_back(&activity);
    }
    close();
    return result;
}

bool BatchCreateTasksBehavior::write(ZelmorDatabase::PotentiallyMutableDatabase& db,
                                     const std::vector<TaskActivityProposal>& proposals)
{
    if (proposals.empty()) return true;
    return db.mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
        const std::optional<int64_t> device = m.currentDevice().id;
        for (const TaskActivityProposal& proposal : proposals) {
            TaskActivity entry;
            entry.startDate = proposal.range.startDate;
            entry.endDate = proposal.range.endDate;
            if (!proposal.title.isEmpty()) entry.title = proposal.title;
            entry.projectID = proposal.projectID;
            entry.deviceID = device;
            m.insertTaskActivity(entry);
        }
    });
}

void BatchCreateTasksBehavior::createTasks(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                                           SortedAppActivities fromAppActivities,
                                           const DateRangeHolder& forDateRange,
                                           const std::optional<ZelmorDatabase::Project>& suggestedProject,
                                           bool createImmediately, const WorkQueue& queueForLongRunningTasks,
                                           platform::ui::ViewController* sheetHostingViewController)
{
    if (!db) return;
    QPointer<platform::ui::ViewController> host(sheetHostingViewController);
    const std::optional<int64_t> suggestedProjectID =
        suggestedProject ? std::optional<int64_t>(suggestedProject->id) : std::nullopt;
    auto activities = std::make_shared<const SortedAppActivities>(std::move(fromAppActivities));
    platform::rx::SchedulerPtr main = platform::rx::Schedulers::main();
    queueForLongRunningTasks.scheduler()->schedule([db, activities, forDateRange, suggestedProjectID,
                                                    createImmediately, host, main] {
        std::vector<TaskActivityProposal> found;
        try {
            found =
                proposals(*activities, db->taskActivities(forDateRange), forDateRange, suggestedProjectID);
        } catch (const ZelmorDatabase::StoreError& error) {
            // Nothing is written from what could not be read.
            ZelmorDatabase::ErrorLogger::sharedInstance().presentOnMainThread(error, false);
            return;
        } catch (const std::exception& error) {
            qCWarning(lcZelmor) << "Proposing time entries failed:" << error.what();
            return;
        }
        main->schedule([db, found = std::move(found), createImmediately, host] {
            if (createImmediately) {
                write(*db, found);
                return;
            }
            if (!host) return;
            auto* sheet = new BatchCreateTasksSheetController(db, found, host);
            host->presentAsSheet(sheet, true, true);
        });
    });
}

} // namespace ZelmorUI
