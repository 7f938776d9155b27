#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/ui/ActivityHolder.h"
#include "components/ui/FlatActivityGroup.h"
#include "components/ui/FlatAppActivityGroupingMode.h"

#include "platform/rx/Rx.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class OperationQueue;
}
namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace ZelmorUI {

class ReportColumnGroupingWithContext;

// The rows of a flat list. Computes only while the list is active and only when
// an input changed since the last list; a newer input cancels work still queued
// for an older one. Delivers on the main thread.
class FlatActivityHolder : public ActivityHolder {
public:
    // One delivered list: its rows and, for a report, its context.
    struct ActivityList {
        std::vector<std::shared_ptr<const FlatActivityGroupProtocol>> items;
        std::shared_ptr<const ReportColumnGroupingWithContext> context;
        // The columns to show; none leaves them as they are.
        std::optional<QStringList> visibleColumns;
    };
    // Whether the first row goes before the second.
    using SortingBlock = std::function<bool(const FlatAppActivityGroup&, const FlatAppActivityGroup&)>;

    FlatActivityHolder();
    ~FlatActivityHolder() override;
    FlatActivityHolder(const FlatActivityHolder&) = delete;
    FlatActivityHolder& operator=(const FlatActivityHolder&) = delete;

    // Groups application activities by the mode. Activities shorter than the
    // threshold (seconds) are left out; without a sorting block the longest row
    // comes first. Call once, on the main thread.
    void prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                 FlatAppActivityGroupingMode mode,
                 platform::rx::Observable<std::vector<ZelmorDatabase::AppActivityWithStrings>> activities,
                 platform::rx::Observable<double> durationThreshold, platform::rx::Observable<bool> active,
                 SortingBlock sortingBlock, platform::OperationQueue* queueForLongRunningTasks);
    // Shows lists computed elsewhere (a report), delivered on the main thread.
    void prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                 platform::rx::Observable<std::optional<ActivityList>> activityList);

    // The latest list; none before the first (and when a report has none).
    const platform::rx::BehaviorRelay<std::optional<ActivityList>>& data() const { return m_data; }

    // ActivityHolder
    int numberOfChildren(Item item) const override;
    const std::vector<Item>& children(Item item) const override;
    bool isItemExpandable(Item) const override { return false; }
    bool writeItems(const std::vector<Item>& items, platform::ui::Pasteboard& pasteboard) const override;
    std::optional<QStringList> visibleColumns() const override;

    // The pure computation, on any thread (benchmarks and tests call it directly).
    struct Snapshot {
        FlatAppActivityGroupingMode mode = FlatAppActivityGroupingMode::application;
        std::shared_ptr<const std::vector<ZelmorDatabase::AppActivityWithStrings>> activities;
        double durationThreshold = 0;
        QStringList ignoredKeywords;
        SortingBlock sortingBlock;
    };
    static ActivityList build(const Snapshot& snapshot);

private:
    struct State;
    void setList(std::optional<ActivityList> list);

    std::shared_ptr<State> m_state;
    platform::rx::BehaviorRelay<std::optional<ActivityList>> m_data{std::nullopt};
    std::vector<Item> m_rows;
    platform::rx::DisposeBag m_disposeBag;
};

} // namespace ZelmorUI
