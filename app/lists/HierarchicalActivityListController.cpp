#include "app/lists/HierarchicalActivityListController.h"

#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/StoreRelays.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/ActivityListHierarchyNode.h"
#include "components/ui/HierarchicalActivityHolder.h"

#include <mutex>

using platform::ui::OutlineItem;
using ZelmorUI::ActivityListHierarchyNode;

namespace {

bool readOnce(std::once_flag& once, bool& value, const char* key)
{
    std::call_once(once, [&] {
        value = ZelmorLegacy::MainAppPreferences::sharedInstance()
                    .getBool(QString::fromLatin1(key))
                    .value_or(true);
    });
    return value;
}

const ActivityListHierarchyNode* node(OutlineItem item)
{
    return dynamic_cast<const ActivityListHierarchyNode*>(ActivityTreeModel::displayable(item));
}

} // namespace

bool HierarchicalActivityListController::shouldAutoExpandSingleChildren()
{
    static std::once_flag once;
    static bool value = true;
    return readOnce(once, value, "HierarchicalActivityListController_shouldAutoExpandSingleChildren");
}

bool HierarchicalActivityListController::shouldAutoExpandChildrenWithSingleChild()
{
    static std::once_flag once;
    static bool value = true;
    return readOnce(once, value,
                    "HierarchicalActivityListController_shouldAutoExpandChildrenWithSingleChild");
}

HierarchicalActivityListController::HierarchicalActivityListController(QObject* parent)
    : ActivityListController(parent)
{
}

HierarchicalActivityListController::~HierarchicalActivityListController()
{
    hierarchicalDisposeBag.dispose();
}

void HierarchicalActivityListController::viewDidLoad()
{
    ActivityListController::viewDidLoad();
    applyDefaultStyle();
}

void HierarchicalActivityListController::prepare(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> database, const QString& identifier,
    platform::rx::Observable<ZelmorDatabase::DateRangeHolder> dateRange,
    platform::rx::Observable<std::vector<ZelmorDatabase::AppActivityWithStrings>> filteredAppActivities,
    platform::rx::Observable<std::vector<ZelmorDatabase::TaskActivity>> filteredTaskActivities,
    platform::rx::Observable<std::vector<ZelmorDatabase::TaskActivity>> unfilteredTaskActivities,
    platform::rx::Observable<std::vector<int64_t>> selectedProjects,
    platform::rx::Observable<std::shared_ptr<const ZelmorUI::HierarchicalGroupingMode>> groupingMode,
    platform::rx::Observable<double> durationThreshold,
    std::optional<platform::rx::Observable<ZelmorUI::HierarchySortDescriptor>> givenSortDescriptor,
    platform::rx::Observable<bool> active, platform::OperationQueue* queue)
{
    view();
    db = database;
    queueForLongRunningTasks = queue;
    contentIdentifier = identifier;
    auto holder = std::make_shared<ZelmorUI::HierarchicalActivityHolder>();
    if (NoGridInEmptyRowsOutlineView* outline = outlineView();
        outline && !outline->sortDescriptors().isEmpty())
        sortDescriptor.onNext(outline->sortDescriptors().first());
    const platform::rx::Observable<ZelmorUI::HierarchySortDescriptor> sortOrder =
        givenSortDescriptor
            ? *givenSortDescriptor
            : sortDescriptor.asObservable().map([](const platform::ui::SortDescriptor& descriptor) {
                  return ZelmorUI::HierarchySortDescriptor(descriptor);
              });
    holder->prepare(database, dateRange, filteredAppActivities, filteredTaskActivities,
                    unfilteredTaskActivities, selectedProjects, groupingMode, durationThreshold, sortOrder,
                    active, queue);
    if (givenSortDescriptor)
        if (NoGridInEmptyRowsOutlineView* outline = outlineView()) {
            outline->setSortDescriptorPrototype(dateRangeColumnIdentifier(), std::nullopt);
            outline->setSortDescriptorPrototype(durationColumnIdentifier(), std::nullopt);
        }

    if (database)
        database->relays()
            .combinedProjectsHolder()
            .asObservable()
            .subscribe(this, [](HierarchicalActivityListController& list, const auto&) { list.reloadData(); })
            .disposed(hierarchicalDisposeBag);
    groupingMode
        .subscribe(this,
                   [](HierarchicalActivityListController& list,
                      const std::shared_ptr<const ZelmorUI::HierarchicalGroupingMode>& mode) {
                       if (mode) list.updateDateRangeColumn(*mode);
                   })
        .disposed(hierarchicalDisposeBag);
    holder->dataDidChange()
        .subscribe(this, [](HierarchicalActivityListController& list,
                            const platform::rx::Unit&) { list.autoExpandAfterReload(); })
        .disposed(hierarchicalDisposeBag);
    setActivityHolder(std::move(holder));
}

void HierarchicalActivityListController::updateDateRangeColumn(const ZelmorUI::GroupingMode& mode)
{
    NoGridInEmptyRowsOutlineView* outline = outlineView();
    if (!outline) return;
    outline->setColumnHidden(dateRangeColumnIdentifier(), !mode.showsDateRanges());
    outline->setColumnHidden(durationColumnIdentifier(), false);
}

bool HierarchicalActivityListController::expandAllRecommended() const
{
    const auto* holder = dynamic_cast<const ZelmorUI::HierarchicalActivityHolder*>(activityHolder().get());
    return holder && holder->expandAllRecommended().value();
}

void HierarchicalActivityListController::autoExpandAfterReload()
{
    NoGridInEmptyRowsOutlineView* outline = outlineView();
    if (!outline) return;
    reloadData();
    if (!shouldAutoExpandIfRecommended) return;
    ActivityTreeModel& model = treeModel();
    const int count = model.numberOfChildren(nullptr);
    std::vector<OutlineItem> topLevel;
    topLevel.reserve(static_cast<size_t>(count));
    for (int index = 0; index < count; ++index)
        topLevel.push_back(model.child(index, nullptr));

    if (expandAllRecommended()) {
        for (OutlineItem item : topLevel)
            outline->expandItem(item, false);
        return;
    }
    if (topLevel.size() == 1) {
        outline->expandItem(topLevel.front(), false);
        return;
    }

    // A negative count opens nothing, as 0 does.
    const std::optional<qint64> firstN = ZelmorLegacy::MainAppPreferences::sharedInstance().getInt(
        QStringLiteral("HierarchicalActivityListController_alwaysExpandFirstNChildren"));
    const size_t n = static_cast<size_t>(std::clamp<qint64>(firstN.value_or(1), 0, qint64(topLevel.size())));
    for (size_t index = 0; index < n; ++index)
        if (const ActivityListHierarchyNode* row = node(topLevel[index]);
            row && !manuallyCollapsedItems.contains(row->id()))
            outline->expandItem(topLevel[index], false);

    if (!ZelmorLegacy::MainAppPreferences::sharedInstance()
             .getBool(QStringLiteral("HierarchicalActivityListController_alwaysExpandUnassignedItem"))
             .value_or(true))
        return;
    for (OutlineItem item : topLevel) {
        const ActivityListHierarchyNode* row = node(item);
        if (!row) continue;
        const bool unassigned = std::any_of(row->types().begin(), row->types().end(), [](const auto& type) {
            return type.kind() == ZelmorUI::DetailedGroupSpecifierWithHash::Kind::project &&
                   !type.projectID();
        });
        if (!unassigned) continue;
        if (!manuallyCollapsedItems.contains(row->id())) outline->expandItem(item, false);
        return;
    }
}

void HierarchicalActivityListController::outlineViewItemDidExpand(OutlineItem item)
{
    NoGridInEmptyRowsOutlineView* outline = outlineView();
    ActivityTreeModel& model = treeModel();
    if (!outline || !model.holder() || !item) return;
    // The rows under the opened one are loaded from here on.
    outline->numberOfRows();
    const int count = model.numberOfChildren(item);
    if (count == 1 && shouldAutoExpandSingleChildren()) {
        const OutlineItem only = model.child(0, item);
        const ActivityListHierarchyNode* child = node(only);
        // A lone section (the activities apart from the time entries) shows its rows
        // one level down instead of opening further.
        const bool lonePlainSection =
            child && child->types().size() == 1 && child->types().front().carriesNoValue();
        if (!lonePlainSection) {
            outline->expandItem(only, false);
            return;
        }
    }
    if (!shouldAutoExpandChildrenWithSingleChild()) return;
    for (int index = 0; index < count; ++index) {
        const OutlineItem child = model.child(index, item);
        if (model.numberOfChildren(child) == 1 && model.numberOfChildren(model.child(0, child)) == 0)
            outline->expandItem(child, false);
    }
}

void HierarchicalActivityListController::outlineViewItemDidCollapse(OutlineItem item)
{
    const ActivityListHierarchyNode* row = node(item);
    if (!row) return;
    int ancestors = 0;
    for (const ActivityListHierarchyNode* parent = row->parent(); parent; parent = parent->parent())
        ++ancestors;
    if (ancestors <= 1) manuallyCollapsedItems.insert(row->id());
}

void HierarchicalActivityListController::sortDescriptorsDidChange(platform::ui::OutlineView& outline,
                                                                  const QList<platform::ui::SortDescriptor>&)
{
    if (!outline.sortDescriptors().isEmpty()) sortDescriptor.onNext(outline.sortDescriptors().first());
}
