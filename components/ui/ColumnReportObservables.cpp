#include "components/ui/ColumnReportObservables.h"

#include "components/ui/ColumnReport.h"

#include "components/database/ApplicationsHolder.h"
#include "components/database/ErrorLogger.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/rx/BasicOperators.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/FlatMapLatest.h"

#include <QPointer>
#include <QScopeGuard>

#include <atomic>
#include <tuple>

namespace ZelmorUI {

namespace {

using platform::rx::Observable;
using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::TaskActivity;
using Result = std::optional<FlatActivityHolder::ActivityList>;
using Sort = std::shared_ptr<const std::vector<ReportColumnSortDescriptor>>;

// What every report needs besides its activities. Each input value is wrapped once,
// so equal pointers mean "nothing new".
struct Settings {
    std::shared_ptr<const ReportContext> context;
    std::shared_ptr<const ReportColumnGrouping> grouping;
    Sort sortDescriptors;
    bool operator==(const Settings&) const = default;
};

template <typename T> std::shared_ptr<const T> orDefault(std::shared_ptr<const T> value)
{
    return value ? std::move(value) : std::make_shared<const T>();
}

Observable<Settings>
settingsStream(const Observable<std::shared_ptr<const ReportContext>>& context,
               const Observable<std::shared_ptr<const ReportColumnGrouping>>& grouping,
               const Observable<std::vector<ReportColumnSortDescriptor>>& sortDescriptors)
{
    return platform::rx::combineLatest(
        context, grouping, sortDescriptors.map([](const std::vector<ReportColumnSortDescriptor>& list) {
            return std::make_shared<const std::vector<ReportColumnSortDescriptor>>(list);
        }),
        [](const std::shared_ptr<const ReportContext>& c,
           const std::shared_ptr<const ReportColumnGrouping>& g, const Sort& s) {
            return Settings{orDefault(c), orDefault(g), s};
        });
}

FlatActivityHolder::ActivityList makeList(const Settings& settings,
                                          const ColumnReport::AppActivities& appActivities,
                                          const ColumnReport::TaskActivities& taskActivities, double now,
                                          const std::optional<ZelmorDatabase::DateRangeHolder>& within,
                                          const std::function<bool()>& isCancelled)
{
    FlatActivityHolder::ActivityList list;
    list.context = std::make_shared<const ReportColumnGroupingWithContext>(
        settings.grouping, settings.context, *settings.sortDescriptors);
    for (auto& row :
         ColumnReport::rows(list.context, appActivities, taskActivities, now, within, isCancelled))
        list.items.push_back(std::move(row));
    QStringList columns;
    for (const ReportColumn* column : settings.grouping->columns())
        columns.append(column->columnIdentifier());
    list.visibleColumns = columns;
    return list;
}

// The activities with their applications' rows, as lists show them.
std::vector<AppActivityWithStrings> withApplications(const ZelmorDatabase::PotentiallyMutableDatabase& db,
                                                     std::vector<ZelmorDatabase::AppActivity> activities)
{
    const auto applications =
        db.read([](SQLite::Database& c) { return ZelmorDatabase::ApplicationsHolder::fetch(c); });
    std::vector<AppActivityWithStrings> joined;
    joined.reserve(activities.size());
    for (auto& activity : activities) {
        const ZelmorDatabase::Application* row = nullptr;
        if (applications)
            row = activity.applicationID ? applications->application(int32_t(*activity.applicationID))
                                         : applications->application(activity.bundleIdentifier);
        joined.push_back({std::move(activity), row ? std::optional(*row) : std::nullopt});
    }
    return joined;
}

// Where a report is computed: on an operation queue, on a global queue, or inline.
struct Runner {
    enum class Kind { operationQueue, globalQueue, inlined };
    Kind kind = Kind::inlined;
    QPointer<platform::OperationQueue> queue;

    static Runner on(platform::OperationQueue* queue, Kind withoutQueue)
    {
        return queue ? Runner{Kind::operationQueue, queue} : Runner{withoutQueue, nullptr};
    }
};

// One report: `compute` runs where the runner says and its result arrives on the
// main thread, unless the subscription ended first.
Observable<Result> computed(const Runner& runner,
                            std::function<Result(const std::function<bool()>& isCancelled)> compute)
{
    return Observable<Result>::create([runner, compute](platform::rx::Observer<Result> observer) {
        if (runner.kind == Runner::Kind::inlined) {
            observer.onNext(compute([] { return false; }));
            observer.onCompleted();
            return platform::rx::Disposable();
        }
        const auto cancelled = std::make_shared<std::atomic<bool>>(false);
        const auto work = [compute, observer, cancelled](const std::function<bool()>& isCancelled) {
            Result result = compute(isCancelled);
            if (isCancelled()) return;
            platform::DispatchQueue::main().async([observer, cancelled, result = std::move(result)] {
                if (cancelled->load()) return;
                observer.onNext(result);
                observer.onCompleted();
            });
        };
        if (runner.kind == Runner::Kind::globalQueue) {
            platform::DispatchQueue::global(platform::QualityOfService::UserInitiated)
                .async([work, cancelled] {
                    if (!cancelled->load()) work([cancelled] { return cancelled->load(); });
                });
            return platform::rx::Disposable::create([cancelled] { cancelled->store(true); });
        }
        if (!runner.queue) return platform::rx::Disposable(); // the window that owned it is gone
        const platform::OperationHandle operation =
            runner.queue->addOperation([work, cancelled](const platform::Operation& op) {
                work([&op, cancelled] { return op.isCancelled() || cancelled->load(); });
            });
        return platform::rx::Disposable::create([operation, cancelled] {
            cancelled->store(true);
            operation->cancel();
        });
    });
}

} // namespace

Observable<Result> makeColumnReportObservable(
    const Observable<std::shared_ptr<const ReportContext>>& context,
    const Observable<std::shared_ptr<const ReportColumnGrouping>>& reportColumnGrouping,
    const Observable<std::vector<ReportColumnSortDescriptor>>& sortDescriptors,
    const Observable<std::vector<AppActivityWithStrings>>& filteredAppActivities,
    const Observable<std::vector<TaskActivity>>& filteredTaskActivities, const Observable<bool>& active,
    platform::OperationQueue* queueForLongRunningTasks)
{
    using Apps = ColumnReport::AppActivities;
    using Tasks = ColumnReport::TaskActivities;
    struct Inputs {
        Settings settings;
        Apps apps;
        Tasks tasks;
        bool operator==(const Inputs&) const = default;
    };
    const auto activities = platform::rx::combineLatest(
        filteredAppActivities.map([](const std::vector<AppActivityWithStrings>& list) {
            return std::make_shared<const std::vector<AppActivityWithStrings>>(list);
        }),
        filteredTaskActivities.map([](const std::vector<TaskActivity>& list) {
            return std::make_shared<const std::vector<TaskActivity>>(list);
        }),
        [](const Apps& apps, const Tasks& tasks) { return std::make_pair(apps, tasks); });
    return platform::rx::combineLatest(settingsStream(context, reportColumnGrouping, sortDescriptors),
                                       activities, active,
                                       [](const Settings& settings, const std::pair<Apps, Tasks>& lists,
                                          bool isActive) -> std::optional<Inputs> {
                                           if (!isActive) return std::nullopt;
                                           return Inputs{settings, lists.first, lists.second};
                                       })
        .compactMap()
        .distinctUntilChanged()
        .flatMapLatest([queueForLongRunningTasks](const Inputs& inputs) {
            const double now = ZelmorDatabase::referenceSecondsFromDateTime(platform::Clock::current().now());
            return computed(Runner::on(queueForLongRunningTasks, Runner::Kind::inlined),
                            [inputs, now](const std::function<bool()>& isCancelled) {
                                return Result(makeList(inputs.settings, inputs.apps, inputs.tasks, now,
                                                       std::nullopt, isCancelled));
                            });
        });
}

Observable<Result> makeColumnReportWebObservable(
    const std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>& db,
    const Observable<std::shared_ptr<const ReportContext>>& context,
    const Observable<ZelmorDatabase::DateRangeHolder>& dateRange,
    const Observable<std::shared_ptr<const ReportColumnGrouping>>& reportColumnGrouping,
    const Observable<std::vector<ReportColumnSortDescriptor>>& sortDescriptors,
    const Observable<bool>& active, platform::OperationQueue* queueForLongRunningTasks)
{
    if (!db) return platform::rx::just(Result());
    struct Inputs {
        Settings settings;
        ZelmorDatabase::DateRangeHolder range;
        uint64_t storeVersion = 0;
        bool operator==(const Inputs&) const = default;
    };
    const std::weak_ptr<ZelmorDatabase::PotentiallyMutableDatabase> weakDB = db;
    // A count of the store's changes to activities or time entries (any change of
    // another process may be one), from 0 at subscription.
    const Observable<uint64_t> storeVersion =
        Observable<uint64_t>::create([weakDB](platform::rx::Observer<uint64_t> observer) {
            const auto store = weakDB.lock();
            observer.onNext(0);
            if (!store) return platform::rx::Disposable();
            const auto version = std::make_shared<uint64_t>(0);
            const int token = store->addChangeObserver([observer, version](const QSet<QString>& tables) {
                if (tables.isEmpty() || tables.contains(QStringLiteral("app_activities")) ||
                    tables.contains(QStringLiteral("task_activities")))
                    observer.onNext(++*version);
            });
            return platform::rx::Disposable::create([weakDB, token] {
                if (const auto s = weakDB.lock()) s->removeChangeObserver(token);
            });
        });
    return platform::rx::combineLatest(settingsStream(context, reportColumnGrouping, sortDescriptors),
                                       dateRange, storeVersion, active,
                                       [](const Settings& settings,
                                          const ZelmorDatabase::DateRangeHolder& range, uint64_t version,
                                          bool isActive) -> std::optional<Inputs> {
                                           if (!isActive) return std::nullopt;
                                           return Inputs{settings, range, version};
                                       })
        .compactMap()
        .distinctUntilChanged()
        .flatMapLatest([weakDB, queueForLongRunningTasks](const Inputs& inputs) {
            const double now = ZelmorDatabase::referenceSecondsFromDateTime(platform::Clock::current().now());
            return computed(
                Runner::on(queueForLongRunningTasks, Runner::Kind::globalQueue),
                [weakDB, inputs, now](const std::function<bool()>& isCancelled) -> Result {
                    auto store = weakDB.lock();
                    if (!store) return std::nullopt;
                    // The store goes, if this was its last owner, on the main thread it belongs to.
                    const auto release = qScopeGuard(
                        [&store] { platform::DispatchQueue::main().async([store = std::move(store)] {}); });
                    try {
                        const auto apps = std::make_shared<const std::vector<AppActivityWithStrings>>(
                            withApplications(*store, store->appActivities(inputs.range)));
                        if (isCancelled()) return std::nullopt;
                        const auto tasks = std::make_shared<const std::vector<TaskActivity>>(
                            store->taskActivities(inputs.range));
                        return makeList(inputs.settings, apps, tasks, now, inputs.range, isCancelled);
                    } catch (const ZelmorDatabase::StoreError& error) {
                        // An unreadable store shows no report rather than a wrong one, and says why.
                        ZelmorDatabase::ErrorLogger::sharedInstance().presentOnMainThread(error, false);
                        return std::nullopt;
                    }
                });
        });
}

} // namespace ZelmorUI
