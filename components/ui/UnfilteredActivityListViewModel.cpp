#include "components/ui/UnfilteredActivityListViewModel.h"

#include "components/database/ApplicationsHolder.h"
#include "components/database/ErrorLogger.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/StoreError.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/OperationQueue.h"

#include <QSet>

#include <algorithm>
#include <deque>
#include <map>

namespace ZelmorUI {

using ZelmorDatabase::AppActivity;
using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::PotentiallyMutableDatabase;
using ZelmorDatabase::StoreError;
using ZelmorDatabase::TaskActivity;

namespace {

constexpr double kPrefetchMargin = 3 * 86400.0;

bool contains(const DateRangeHolder& outer, const DateRangeHolder& inner)
{
    return outer.startDate <= inner.startDate && inner.endDate <= outer.endDate;
}

// Runs at once without a queue.
platform::OperationHandle runOn(platform::OperationQueue* queue, std::function<void()> work)
{
    if (!queue) {
        work();
        return nullptr;
    }
    return queue->addOperation(std::move(work));
}

// Back on the main thread; at once when the work ran there.
void deliver(bool inline_, std::function<void()> block)
{
    if (inline_)
        block();
    else
        platform::DispatchQueue::main().async(std::move(block));
}

} // namespace

struct UnfilteredActivityListViewModel::State : std::enable_shared_from_this<State> {
    struct CacheEntry {
        DateRangeHolder range;
        RangeContents contents;
    };
    struct Result {
        uint64_t request = 0;
        DateRangeHolder range;
        DeviceFilter filter;
        int changeGeneration = 0;
        std::optional<RangeContents> contents;
        AppActivities filtered;
        bool unchanged = false;
        std::optional<StoreError> error;
    };

    std::shared_ptr<PotentiallyMutableDatabase> db;
    Reader reader;
    platform::OperationQueue* queue = nullptr;
    platform::OperationQueue* prefetchQueue = nullptr;
    bool alive = true;

    std::optional<DateRangeHolder> range;
    DeviceFilter filter;
    bool filterKnown = false;
    int changeGeneration = 0;
    uint64_t nextRequest = 1;
    uint64_t lastDelivered = 0;
    // Jobs still to report, by request; a store change while one for the shown
    // range runs makes the range be read again after it.
    std::map<uint64_t, std::pair<DateRangeHolder, platform::OperationHandle>> pending;
    bool rereadWhenDone = false;
    std::deque<CacheEntry> cache; // most recently used first
    std::vector<DateRangeHolder> prefetching;
    std::optional<RangeContents> shown;
    AppActivities shownFiltered;
    int observerToken = 0;

    platform::rx::BehaviorRelay<std::optional<AppActivities>> before{std::nullopt};
    platform::rx::BehaviorRelay<std::optional<AppActivities>> normal{std::nullopt};
    platform::rx::BehaviorRelay<std::optional<TaskActivities>> tasks{std::nullopt};

    const CacheEntry* cached(const DateRangeHolder& wanted)
    {
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            if (!contains(it->range, wanted)) continue;
            if (it != cache.begin()) {
                CacheEntry entry = std::move(*it);
                cache.erase(it);
                cache.push_front(std::move(entry));
            }
            return &cache.front();
        }
        return nullptr;
    }

    bool busy() const
    {
        return std::any_of(pending.begin(), pending.end(),
                           [&](const auto& p) { return p.second.first == range; });
    }

    // The shown range goes first; ranges read ahead go behind it.
    void remember(const DateRangeHolder& entryRange, const RangeContents& contents, bool shownRange)
    {
        std::erase_if(cache, [&](const CacheEntry& e) { return contains(entryRange, e.range); });
        cache.insert(shownRange || cache.empty() ? cache.begin() : cache.begin() + 1, {entryRange, contents});
        while (cache.size() > kCachedRanges)
            cache.pop_back();
    }

    void rangeChanged(const DateRangeHolder& newRange)
    {
        range = newRange;
        // What is queued for other ranges is of no use any more.
        std::erase_if(pending, [&](const auto& p) {
            const auto& [jobRange, handle] = p.second;
            if (jobRange == newRange || !handle || handle->isExecuting()) return false;
            handle->cancel(); // never runs, never reports
            return true;
        });
        rereadWhenDone = false;
        if (filterKnown) start();
    }

    void filterChanged(const DeviceFilter& newFilter)
    {
        const bool first = !filterKnown;
        filterKnown = true;
        if (!first && newFilter == filter) return;
        filter = newFilter;
        if (range) start();
    }

    void storeChanged(const QSet<QString>& tables)
    {
        static const QStringList relevant = {QStringLiteral("app_activities"),
                                             QStringLiteral("task_activities"),
                                             QStringLiteral("applications")};
        if (!tables.isEmpty() && std::none_of(relevant.begin(), relevant.end(),
                                              [&](const QString& t) { return tables.contains(t); }))
            return;
        ++changeGeneration;
        cache.clear();
        if (!range || !filterKnown) return;
        if (busy())
            rereadWhenDone = true;
        else
            start(/*reread*/ true);
    }

    // Reads (or takes from the cache) the shown range and applies the filter on the queue.
    void start(bool reread = false)
    {
        const DateRangeHolder wanted = *range;
        std::optional<RangeContents> source;
        std::optional<DateRangeHolder> sourceRange;
        if (!reread) {
            if (shown && shown->appActivities.dateRange() == wanted) {
                source = shown;
                sourceRange = wanted;
            } else if (const CacheEntry* entry = cached(wanted)) {
                source = entry->contents;
                sourceRange = entry->range;
            }
        }
        const uint64_t request = nextRequest++;
        const bool inline_ = queue == nullptr;
        std::optional<RangeContents> previous;
        if (shown && shown->appActivities.dateRange() == wanted) previous = shown;
        auto job = [weak = weak_from_this(), reader = reader, request, wanted, source, sourceRange, previous,
                    filter = filter, generation = changeGeneration, inline_]() {
            Result result{request, wanted, filter, generation, std::nullopt, {}, false, std::nullopt};
            try {
                if (!source)
                    result.contents = reader(wanted);
                else if (*sourceRange == wanted)
                    result.contents = source;
                else
                    result.contents = RangeContents{source->appActivities.overlapping(wanted),
                                                    source->taskActivities.overlapping(wanted)};
                result.unchanged = previous && *previous == *result.contents;
                result.filtered = applyingDeviceFilter(result.contents->appActivities, filter);
            } catch (const StoreError& error) {
                result.error = error;
            }
            deliver(inline_, [weak, result = std::move(result)]() {
                if (const auto state = weak.lock(); state && state->alive) state->finished(result);
            });
        };
        pending[request] = {wanted, nullptr};
        auto handle = runOn(queue, std::move(job));
        // An inline job has reported (and left `pending`) already.
        if (const auto it = pending.find(request); it != pending.end()) it->second.second = std::move(handle);
    }

    void finished(const Result& result)
    {
        pending.erase(result.request);
        if (result.range != range) {
            if (result.contents && result.changeGeneration == changeGeneration)
                remember(result.range, *result.contents, false);
            return;
        }
        if (result.error) {
            ZelmorDatabase::ErrorLogger::sharedInstance().presentOnMainThread(*result.error, true);
        } else if (result.request > lastDelivered) {
            if (result.changeGeneration == changeGeneration) remember(result.range, *result.contents, true);
            if (result.filter != filter) {
                // The filter changed while this ran: filter the fresh contents again.
                shown = result.contents;
                start();
                return;
            }
            lastDelivered = result.request;
            publish(result);
        }
        if (busy()) return;
        if (rereadWhenDone) {
            rereadWhenDone = false;
            start(true);
            return;
        }
        prefetchNeighbours();
    }

    void publish(const Result& result)
    {
        const bool sameContents = result.unchanged && shown && before.value();
        const bool sameFiltered = sameContents && normal.value() && *normal.value() == result.filtered;
        shown = result.contents;
        if (!sameContents) {
            before.accept(result.contents->appActivities);
            tasks.accept(result.contents->taskActivities);
        }
        if (!sameFiltered) normal.accept(result.filtered);
    }

    void prefetchNeighbours()
    {
        if (!range || !prefetchQueue || range->duration() > kLongestRangeReadAhead) return;
        const double length = range->duration() + kPrefetchMargin;
        for (const DateRangeHolder neighbour : {DateRangeHolder{range->startDate - length, range->startDate},
                                                DateRangeHolder{range->endDate, range->endDate + length}}) {
            if (cached(neighbour) || std::count(prefetching.begin(), prefetching.end(), neighbour)) continue;
            prefetching.push_back(neighbour);
            prefetchQueue->addOperation(
                [weak = weak_from_this(), reader = reader, neighbour, generation = changeGeneration]() {
                    std::optional<RangeContents> contents;
                    try {
                        contents = reader(neighbour);
                    } catch (const StoreError&) {
                        // Read ahead only: the range is read again when it is shown.
                    }
                    platform::DispatchQueue::main().async([weak, neighbour, generation, contents]() {
                        const auto state = weak.lock();
                        if (!state || !state->alive) return;
                        std::erase(state->prefetching, neighbour);
                        if (contents && generation == state->changeGeneration)
                            state->remember(neighbour, *contents, false);
                    });
                });
        }
    }
};

UnfilteredActivityListViewModel::UnfilteredActivityListViewModel(
    std::shared_ptr<PotentiallyMutableDatabase> db, platform::rx::Driver<DateRangeHolder> dateRange,
    platform::rx::Driver<DeviceFilter> deviceFilter, platform::OperationQueue* queueForLongRunningTasks,
    platform::OperationQueue* prefetchQueue, Reader reader)
    : m_state(std::make_shared<State>())
{
    m_state->db = std::move(db);
    // Without a store there is nothing to read: the streams stay silent.
    if (!m_state->db && !reader) return;
    m_state->reader =
        reader ? std::move(reader)
               : Reader([db = m_state->db](const DateRangeHolder& range) { return read(*db, range); });
    m_state->queue = queueForLongRunningTasks;
    m_state->prefetchQueue = prefetchQueue;
    const std::weak_ptr<State> weak = m_state;
    if (m_state->db)
        m_state->observerToken = m_state->db->addChangeObserver([weak](const QSet<QString>& tables) {
            if (const auto state = weak.lock(); state && state->alive) state->storeChanged(tables);
        });
    m_disposeBag.insert(deviceFilter.drive([weak](const DeviceFilter& filter) {
        if (const auto state = weak.lock(); state && state->alive) state->filterChanged(filter);
    }));
    m_disposeBag.insert(dateRange.drive([weak](const DateRangeHolder& range) {
        if (const auto state = weak.lock(); state && state->alive) state->rangeChanged(range);
    }));
}

UnfilteredActivityListViewModel::~UnfilteredActivityListViewModel()
{
    m_disposeBag.dispose();
    m_state->alive = false;
    for (const auto& [request, job] : m_state->pending)
        if (job.second) job.second->cancel();
    if (m_state->db) m_state->db->removeChangeObserver(m_state->observerToken);
}

platform::rx::Driver<UnfilteredActivityListViewModel::AppActivities>
UnfilteredActivityListViewModel::appActivitiesBeforeDeviceFilter() const
{
    return m_state->before.asDriver().compactMap();
}

platform::rx::Driver<UnfilteredActivityListViewModel::AppActivities>
UnfilteredActivityListViewModel::normalAppActivities() const
{
    return m_state->normal.asDriver().compactMap();
}

platform::rx::Driver<UnfilteredActivityListViewModel::TaskActivities>
UnfilteredActivityListViewModel::normalTaskActivities() const
{
    return m_state->tasks.asDriver().compactMap();
}

UnfilteredActivityListViewModel::RangeContents
UnfilteredActivityListViewModel::read(const PotentiallyMutableDatabase& db, const DateRangeHolder& range)
{
    std::vector<AppActivity> activities = db.appActivities(range);
    std::vector<TaskActivity> entries = db.taskActivities(range);
    const auto applications =
        db.read([](SQLite::Database& c) { return ZelmorDatabase::ApplicationsHolder::fetch(c); });
    std::vector<AppActivityWithStrings> joined;
    joined.reserve(activities.size());
    for (AppActivity& activity : activities) {
        std::optional<ZelmorDatabase::Application> application;
        if (applications) {
            const ZelmorDatabase::Application* row =
                activity.applicationID ? applications->application(int32_t(*activity.applicationID))
                                       : applications->application(activity.bundleIdentifier);
            if (row) application = *row;
        }
        joined.push_back({std::move(activity), std::move(application)});
    }
    return {AppActivities(std::move(joined), range), TaskActivities(std::move(entries), range)};
}

UnfilteredActivityListViewModel::AppActivities
UnfilteredActivityListViewModel::applyingDeviceFilter(const AppActivities& activities,
                                                      const DeviceFilter& filter)
{
    if (!filter) return activities;
    QSet<int64_t> ids;
    for (const ZelmorDatabase::Device& device : *filter)
        ids.insert(device.id);
    std::vector<AppActivityWithStrings> kept;
    for (const AppActivityWithStrings& a : activities)
        if (a.activity.deviceID && ids.contains(*a.activity.deviceID)) kept.push_back(a);
    return AppActivities(std::move(kept), activities.dateRange());
}

} // namespace ZelmorUI
