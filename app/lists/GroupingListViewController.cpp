#include "app/lists/GroupingListViewController.h"

#include "components/database/PerformanceLogger.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/legacy/ZRBadgeOutlineViewRowView.h"
#include "components/legacy/ZRPlusOutlineViewRowView.h"
#include "components/ui/Appearance.h"
#include "components/ui/BlockDrawingView.h"
#include "components/ui/CombinedGroupingListViewModel.h"
#include "components/ui/FilterGroupingListViewModel.h"
#include "components/ui/GroupingCell.h"
#include "components/ui/GroupingListElement.h"
#include "components/ui/Hint.h"
#include "components/ui/HintCriteria.h"
#include "components/ui/ProjectGroupingListViewModel.h"
#include "components/ui/VirtualGroupingListElement.h"

#include "platform/ui/KeyboardState.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>

#include <algorithm>

using ZelmorUI::GroupingListElement;
using ZelmorUI::VirtualGroupingListElement;
using RowView = BadgeOutlineView::RowView;
using BadgeRowView = std::unique_ptr<ZelmorLegacy::ZRBadgeOutlineViewRowView>;
using PlusRowView = std::unique_ptr<ZelmorLegacy::ZRPlusOutlineViewRowView>;

namespace {

const std::vector<GroupingListElement*>& emptyChildren()
{
    static const std::vector<GroupingListElement*> none;
    return none;
}

} // namespace

GroupingListViewController::GroupingListViewController(QObject* parent) : platform::ui::ViewController(parent)
{
}

GroupingListViewController::~GroupingListViewController()
{
    *m_alive = false;
    if (m_outlineView) {
        m_outlineView->setDataSource(nullptr);
        m_outlineView->setDelegate(nullptr);
        m_outlineView->setBadgeDelegate(nullptr);
        m_outlineView->setRowViewDelegate(nullptr);
    }
}

GroupingListViewController* GroupingListViewController::fromStoryboard(QObject* parent)
{
    return new GroupingListViewController(parent);
}

QWidget* GroupingListViewController::loadView()
{
    // The scroll view holding one headerless, single-column outline.
    auto* scrollView = new OverflowIndicatingScrollView;
    scrollView->setFrameShape(QFrame::NoFrame);
    auto* outline = new BadgeOutlineView;
    platform::ui::TableColumn column;
    column.identifier = QStringLiteral("main");
    outline->addTableColumn(column);
    outline->setAutosaveExpandedItems(true);
    outline->setFrameShape(QFrame::NoFrame);
    scrollView->setDocumentView(outline);
    m_scrollView = scrollView;
    m_outlineView = outline;
    return scrollView;
}

void GroupingListViewController::viewDidLoad()
{
    platform::ui::ViewController::viewDidLoad();
    if (m_scrollView) m_scrollView->bottomOverflowShadowView()->setVisible(false);
    if (!m_outlineView) return;
    if (!m_shouldWrapOutlineViewInScrollView) setView(m_outlineView);
    m_outlineView->setFocusPolicy(Qt::StrongFocus);
    m_outlineView->setAttribute(Qt::WA_MacShowFocusRect, false);

    const std::weak_ptr<bool> alive = m_alive;
    auto* cell = new ZelmorUI::GroupingCell(
        [this, alive](const QModelIndex& index) -> std::optional<ZelmorUI::GroupingCell::Row> {
            if (!alive.lock() || !m_outlineView) return std::nullopt;
            const platform::ui::OutlineModel::Node* node = m_outlineView->outlineModel()->nodeFor(index);
            const GroupingListElement* element = node ? elementForItem(node->item) : nullptr;
            if (!element) return std::nullopt;
            const int row = m_outlineView->rowOfNode(node);
            ZelmorUI::GroupingCell::Row result;
            result.element = element;
            result.isHeader = ZelmorUI::isHeaderElement(element);
            result.imageViewLeading =
                result.isHeader ? m_imageViewLeading - ZelmorUI::GroupingCell::imageSize : m_imageViewLeading;
            result.textFrame = m_outlineView->frameOfCellAtColumn(index.column(), row);
            result.editable = element->isEditableInPlace() && m_model &&
                              m_model->permissionAvailable(
                                  ZelmorDatabase::TeamMembership::Permission::modifyProjects, node->item);
            return result;
        },
        [this, alive](QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
            if (!alive.lock() || !m_outlineView) return;
            const int row = m_outlineView->rowOfNode(m_outlineView->outlineModel()->nodeFor(index));
            RowView* view = m_outlineView->rowViewAtRow(row);
            if (!view) return;
            const QRect rowRect(0, option.rect.top(), m_outlineView->viewport()->width(),
                                option.rect.height());
            if (auto* badge = std::get_if<BadgeRowView>(view); badge && *badge)
                (*badge)->paint(painter, rowRect, option.palette,
                                option.state.testFlag(QStyle::State_Selected));
            else if (auto* plus = std::get_if<PlusRowView>(view); plus && *plus)
                (*plus)->paint(painter, rowRect, option.palette);
        },
        m_outlineView);
    cell->setObjectName(ZelmorUI::GroupingCell::identifier());
    cell->setRowHeight(int(ZelmorUI::Appearance::size().groupingListRowHeight));
    m_outlineView->setItemDelegate(cell);

    QStringList types = ZelmorUI::ProjectGroupingListViewModel::supportedDragTypes();
    for (const QString& type : ZelmorUI::FilterGroupingListViewModel::supportedDragTypes())
        if (!types.contains(type)) types.append(type);
    m_outlineView->setProperty("registeredDraggedTypes", types);

    m_outlineView->setDoubleAction(QStringLiteral("doubleClick:"), this);
    m_outlineView->setRowHeight(int(ZelmorUI::Appearance::size().groupingListRowHeight));
    m_outlineView->setIndentation(14);
    m_outlineView->setBadgeDelegate(this);
    m_outlineView->setRowViewDelegate(this);
    m_outlineView->setDelegate(this);
    m_outlineView->setDataSource(this);
    view()->installEventFilter(this);
}

void GroupingListViewController::viewWillAppear()
{
    platform::ui::ViewController::viewWillAppear();
    m_visible.accept(true);
    updatePreferredContentSize();
}

void GroupingListViewController::viewDidDisappear()
{
    platform::ui::ViewController::viewDidDisappear();
    m_visible.accept(false);
}

bool GroupingListViewController::isDarkMode(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

bool GroupingListViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::PaletteChange) {
        // Qt does not say whether the desktop is dark; the palette tells.
        const bool dark = isDarkMode(view()->palette());
        if (m_darkMode && *m_darkMode != dark) {
            m_darkMode = dark;
            reloadData();
        }
        m_darkMode = dark;
    }
    return platform::ui::ViewController::eventFilter(watched, event);
}

void GroupingListViewController::configure(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
    std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel> model,
    platform::rx::Observable<bool> hasFinishedLoadingActivities, ContentType contentType,
    std::shared_ptr<ZelmorUI::ReapplyRulesBehavior> reapplyRulesBehavior, const QString& identifierName,
    bool inPopover)
{
    view();
    m_contentType = contentType;
    if (contentType == ContentType::filters) {
        if (m_outlineView) m_outlineView->setIndentation(0);
        if (m_scrollView) m_scrollView->topOverflowShadowView()->setVisible(false);
    }
    m_reapplyRulesBehavior = std::move(reapplyRulesBehavior);
    m_identifierName = identifierName;
    m_inPopover = inPopover;
    m_db = std::move(db);
    m_darkMode = isDarkMode(view()->palette());

    const auto relay = m_hasFinishedLoadingActivities;
    hasFinishedLoadingActivities.subscribe([relay](bool loaded) { relay.accept(loaded); })
        .disposed(m_disposeBag);

    m_model = std::move(model);
    if (!m_model) qFatal("%s: a grouping list needs a model with a change stream", __FILE__);
    m_model->changes()
        .subscribe(this,
                   [](GroupingListViewController& self, const platform::rx::Unit&) { self.reloadData(); })
        .disposed(m_disposeBag);
    m_model->badgeValuesChanged()
        .subscribe(this, [](GroupingListViewController& self,
                            const platform::rx::Unit&) { self.refreshAllBadges(); })
        .disposed(m_disposeBag);
    const std::shared_ptr<bool> once = std::make_shared<bool>(false);
    m_expansionRestored = once;
    m_model->changes()
        .subscribe(this, [once](GroupingListViewController& self,
                                const platform::rx::Unit&) { self.restoreExpansionState(*once); })
        .disposed(m_disposeBag);

    // The model may already hold elements: show them as a change would.
    reloadData();
    restoreExpansionState(*once);

    if (m_inPopover && m_scrollView) {
        m_scrollView->setFixedWidth(popoverWidth);
        m_scrollView->setMinimumHeight(200);
        m_scrollView->setMaximumHeight(800);
    }
}

// Data source.

const GroupingListElement* GroupingListViewController::elementForItem(Item item) const
{
    return m_model ? m_model->element(item) : nullptr;
}

const std::vector<GroupingListElement*>& GroupingListViewController::childrenOf(Item item) const
{
    if (!m_model) return emptyChildren();
    if (const GroupingListElement* element = elementForItem(item))
        return element->children(m_model->displaysArchivedElements());
    return m_model->headerElements();
}

int GroupingListViewController::numberOfChildren(platform::ui::OutlineView&, Item item)
{
    return int(childrenOf(item).size());
}

GroupingListViewController::Item GroupingListViewController::child(platform::ui::OutlineView&, int index,
                                                                   Item item)
{
    const auto& children = childrenOf(item);
    return index >= 0 && size_t(index) < children.size() ? children[size_t(index)] : nullptr;
}

bool GroupingListViewController::appendChildren(platform::ui::OutlineView&, Item item,
                                                std::vector<Item>& children)
{
    const auto& elements = childrenOf(item);
    children.insert(children.end(), elements.begin(), elements.end());
    return true;
}

bool GroupingListViewController::isItemExpandable(platform::ui::OutlineView&, Item item)
{
    return !childrenOf(item).empty();
}

QVariant GroupingListViewController::objectValue(platform::ui::OutlineView&, const QString&, Item item,
                                                 int role)
{
    const GroupingListElement* element = elementForItem(item);
    if (!element) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole)
        return element->title();
    if (role == Qt::SizeHintRole) return QSize(-1, heightOfRowByItem(item));
    return {};
}

int GroupingListViewController::heightOfRowByItem(Item item) const
{
    const int height = int(ZelmorUI::Appearance::size().groupingListRowHeight);
    return ZelmorUI::isHeaderElement(elementForItem(item)) ? height + 2 : height;
}

bool GroupingListViewController::isGroupItem(Item item)
{
    return ZelmorUI::isHeaderElement(elementForItem(item));
}

BadgeOutlineView::RowView GroupingListViewController::rowViewForItem(Item item)
{
    if (isGroupItem(item)) return std::make_unique<ZelmorLegacy::ZRPlusOutlineViewRowView>();
    return std::make_unique<ZelmorLegacy::ZRBadgeOutlineViewRowView>();
}

void GroupingListViewController::didAddRowView(RowView& rowView, int row)
{
    if (!m_outlineView) return;
    const Item item = m_outlineView->itemAtRow(row);
    if (!item) return;
    configureRowView(rowView, item);
}

void GroupingListViewController::updateRowView(RowView& rowView, Item item)
{
    configureRowView(rowView, item);
}

void GroupingListViewController::configureRowView(RowView& rowView, Item item)
{
    if (auto* badge = std::get_if<BadgeRowView>(&rowView); badge && *badge) {
        (*badge)->setFont(m_outlineView ? m_outlineView->font() : QFont());
        (*badge)->setBadgeValue(badgeText(item));
    } else if (auto* plus = std::get_if<PlusRowView>(&rowView); plus && *plus) {
        const GroupingListElement* element = elementForItem(item);
        if (element && element->kind() == GroupingListElement::Kind::virtualElement)
            configurePlusButton(**plus, item);
    }
}

void GroupingListViewController::configurePlusButton(ZelmorLegacy::ZRPlusOutlineViewRowView& rowView,
                                                     Item item)
{
    const GroupingListElement* element = elementForItem(item);
    const bool allowed =
        element && m_model &&
        m_model->permissionAvailable(ZelmorDatabase::TeamMembership::Permission::modifyProjects, item) &&
        bool(m_plusHandler);
    rowView.setShowsPlus(allowed);
    if (!allowed) {
        rowView.setClickBlock({});
        return;
    }
    const QString key = element->persistentKey();
    const std::weak_ptr<bool> alive = m_alive;
    rowView.setClickBlock([this, alive, key] {
        if (!alive.lock() || !m_model || !m_plusHandler) return;
        // Looked up again: the row view may outlive a reload.
        const QVariant object(key);
        if (const GroupingListElement* found = m_model->element(m_model->item(object))) m_plusHandler(*found);
    });
}

std::optional<QString> GroupingListViewController::badgeText(Item item)
{
    if (!m_outlineView) return std::nullopt;
    if (!m_alwaysIncludeSubprojectDurationsInBadges)
        m_alwaysIncludeSubprojectDurationsInBadges =
            ZelmorLegacy::MainAppPreferences::sharedInstance()
                .getBool(
                    QStringLiteral("GroupingListViewController_alwaysIncludeSubprojectDurationsInBadges"))
                .value_or(false);
    const bool include = *m_alwaysIncludeSubprojectDurationsInBadges || !m_outlineView->isItemExpanded(item);
    return m_model ? m_model->badgeValue(item, include) : std::nullopt;
}

QSize GroupingListViewController::accessorySizeForRow(int row)
{
    if (!m_outlineView || row < 0) return {0, 0};
    const Item item = m_outlineView->itemAtRow(row);
    if (!item) return {0, 0};
    if (isGroupItem(item)) return ZelmorLegacy::ZRPlusOutlineViewRowView::plusIconSize();
    RowView* view = m_outlineView->rowViewAtRow(row);
    if (auto* badge = view ? std::get_if<BadgeRowView>(view) : nullptr; badge && *badge) {
        (*badge)->setBadgeValue(badgeText(item));
        return (*badge)->badgeSize();
    }
    return {0, 0};
}

void GroupingListViewController::refreshBadgeForItem(Item item)
{
    if (!m_outlineView || !item) return;
    const int row = m_outlineView->rowForItem(item);
    if (row < 0) return;
    RowView* view = m_outlineView->rowViewAtRow(row);
    if (!view) return;
    configureRowView(*view, item);
    if (const Item current = m_outlineView->itemAtRow(row); current && current != item)
        configureRowView(*view, current);
    // One row, one column, and only when it shows: placing a row far below the
    // viewport sums the heights of every row above it.
    const QRect area = m_outlineView->viewport()->rect();
    const int first = m_outlineView->rowAtPoint(area.topLeft());
    const int last = m_outlineView->rowAtPoint(area.bottomLeft());
    if (first < 0 || row < first || (last >= 0 && row > last)) return;
    m_outlineView->update(
        m_outlineView->outlineModel()->indexFor(m_outlineView->outlineModel()->nodeForItem(item), 0));
}

void GroupingListViewController::refreshBadge(const GroupingListElement* element)
{
    refreshBadgeForItem(element);
}

void GroupingListViewController::configureAllRowViews()
{
    // Each when it is next painted or asked for: a reload then formats the badges
    // of the rows that show, not of thousands.
    if (m_outlineView) m_outlineView->setNeedsRowViewUpdates();
}

void GroupingListViewController::refreshAllBadges()
{
    if (!m_outlineView) return;
    const int rows = m_outlineView->numberOfRows();
    for (int row = 0; row < rows; ++row)
        if (const Item item = m_outlineView->itemAtRow(row); item && !isGroupItem(item))
            refreshBadgeForItem(item);
}

void GroupingListViewController::reloadData()
{
    if (!m_outlineView) return;
    const std::vector<Item> selected = itemsAtRows(m_outlineView->selectedRowIndexes());
    // The items may be gone after the reload: kept by their persistent keys.
    std::vector<QVariant> keys;
    for (const Item item : selected)
        if (const GroupingListElement* element = elementForItem(item))
            keys.emplace_back(element->persistentKey());
    ZelmorDatabase::PerformanceLogger::logEvent(QStringLiteral("GroupingListViewController.reloadData"),
                                                std::nullopt, std::nullopt, this, true, false, false, [&] {
                                                    m_reloading = true;
                                                    m_outlineView->reloadData();
                                                    m_reloading = false;
                                                });
    std::vector<Item> again;
    if (m_model)
        for (const QVariant& key : keys)
            if (const GroupingListElement* found = m_model->element(key.toString())) again.push_back(found);
    select(again, false);
    m_outlineView->layoutRowViews();
    // Rows that stayed keep their row views: their badges may have changed.
    configureAllRowViews();
    updatePreferredContentSize();
}

void GroupingListViewController::toggleArchivedProjectVisibility()
{
    if (m_model) m_model->setDisplaysArchivedElements(!m_model->displaysArchivedElements());
}

void GroupingListViewController::updatePreferredContentSize()
{
    if (!m_inPopover) return;
    int height = 0;
    if (m_outlineView) {
        const int rows = m_outlineView->numberOfRows();
        for (int row = 0; row < rows; ++row)
            height += heightOfRowByItem(m_outlineView->itemAtRow(row));
    }
    setPreferredContentSize(QSize(popoverWidth, std::clamp(height, 200, 800)));
}

// Selection.

std::vector<GroupingListViewController::Item> GroupingListViewController::itemsAtRows(const QList<int>& rows)
{
    std::vector<Item> items;
    if (!m_outlineView) return items;
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    for (const int row : sorted)
        if (const Item item = m_outlineView->itemAtRow(row)) items.push_back(item);
    return items;
}

std::vector<const GroupingListElement*> GroupingListViewController::elementsAtRows(const QList<int>& rows)
{
    std::vector<const GroupingListElement*> elements;
    for (const Item item : itemsAtRows(rows))
        if (const GroupingListElement* element = elementForItem(item)) elements.push_back(element);
    return elements;
}

std::vector<const GroupingListElement*> GroupingListViewController::clickedOrSelectedItems()
{
    if (!m_outlineView) return {};
    const int clicked = m_outlineView->clickedRow();
    const QList<int> selected = m_outlineView->selectedRowIndexes();
    if (clicked != -1 && !selected.contains(clicked)) return elementsAtRows({clicked});
    return elementsAtRows(selected);
}

std::vector<const ZelmorDatabase::ProjectWrapper*>
GroupingListViewController::projectWrappers(const std::vector<const GroupingListElement*>& elements)
{
    std::vector<const ZelmorDatabase::ProjectWrapper*> wrappers;
    for (const GroupingListElement* element : elements)
        if (element && element->project()) wrappers.push_back(element->project());
    return wrappers;
}

std::vector<int64_t> GroupingListViewController::projectIdentifiers(
    const std::vector<const ZelmorDatabase::ProjectWrapper*>& projects)
{
    std::vector<int64_t> ids;
    for (const ZelmorDatabase::ProjectWrapper* project : projects)
        if (project && project->backingEntity) ids.push_back(project->backingEntity->id);
    return ids;
}

bool GroupingListViewController::containsTeamProject(
    const std::vector<const ZelmorDatabase::ProjectWrapper*>& projects)
{
    return std::any_of(projects.begin(), projects.end(), [](const ZelmorDatabase::ProjectWrapper* p) {
        return p && p->membershipID.has_value();
    });
}

QList<int> GroupingListViewController::rowsForItems(const std::vector<Item>& items, bool alsoIncludeChildren)
{
    QList<int> rows;
    if (!m_outlineView || !m_model) return rows;
    const int count = m_outlineView->numberOfRows();
    for (const Item item : m_model->selectedItems(items, alsoIncludeChildren)) {
        const int row = m_outlineView->rowForItem(item);
        if (row >= 0 && row < count && !rows.contains(row)) rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void GroupingListViewController::select(const std::vector<Item>& items, bool expandAncestorsToo)
{
    if (!m_outlineView) return;
    if (expandAncestorsToo)
        for (const Item item : items)
            if (const GroupingListElement* element = elementForItem(item)) expandAncestors(element);
    const QList<int> rows = rowsForItems(items, false);
    if (rows == m_outlineView->selectedRowIndexes()) return;
    m_outlineView->selectRowIndexes(rows, false);
}

void GroupingListViewController::expandAncestors(const GroupingListElement* element)
{
    if (!element || !m_outlineView) return;
    if (!element->filter() && !element->project()) return;
    // Nearest first; the outline loads each level as it opens.
    std::vector<const GroupingListElement*> chain;
    for (const GroupingListElement* parent = element->parentElement(); parent;
         parent = parent->parentElement())
        chain.push_back(parent);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        m_outlineView->expandItem(*it);
}

QList<int> GroupingListViewController::selectionIndexesForProposedSelection(platform::ui::OutlineView&,
                                                                            const QList<int>& proposed)
{
    return rowsForItems(itemsAtRows(proposed), platform::ui::KeyboardState::isOptionKeyDown());
}

bool GroupingListViewController::shouldSelectItem(platform::ui::OutlineView&, Item item)
{
    return !isGroupItem(item);
}

bool GroupingListViewController::shouldCollapseItem(platform::ui::OutlineView&, Item item)
{
    return !isGroupItem(item);
}

void GroupingListViewController::notifySelection()
{
    if (m_reloading || !m_outlineView) return;
    std::vector<const GroupingListElement*> counted;
    for (const GroupingListElement* element : elementsAtRows(m_outlineView->selectedRowIndexes())) {
        if (m_outlineView->isItemExpanded(element)) {
            counted.push_back(element);
            continue;
        }
        for (const GroupingListElement* shown :
             element->displayableChildrenSubtree(m_model && m_model->displaysArchivedElements()))
            counted.push_back(shown);
    }
    if (m_model) m_model->selectionDidChange(counted);
}

void GroupingListViewController::selectionDidChange(platform::ui::OutlineView&)
{
    notifySelection();
    if (m_outlineView && m_outlineView->selectedRowIndexes().isEmpty()) select({}, false);
}

void GroupingListViewController::itemExpansionChanged(Item item)
{
    if (m_restoringExpansion) {
        // Rows are laid out once at the end; a saved child can open only once its
        // parent's children are known.
        if (m_outlineView)
            m_outlineView->outlineModel()->ensureLoaded(m_outlineView->outlineModel()->nodeForItem(item));
        return;
    }
    if (m_outlineView) m_outlineView->layoutRowViews();
    refreshBadgeForItem(item);
    notifySelection();
}

void GroupingListViewController::itemDidExpand(platform::ui::OutlineView&, Item item)
{
    itemExpansionChanged(item);
}

void GroupingListViewController::itemDidCollapse(platform::ui::OutlineView&, Item item)
{
    itemExpansionChanged(item);
}

void GroupingListViewController::restoreExpansionState(bool& once)
{
    if (!m_outlineView || !m_model) return;
    const std::vector<GroupingListElement*> headers = m_model->headerElements();
    m_restoringExpansion = true;
    if (!once)
        m_outlineView->setAutosaveName(QStringLiteral("GroupingListViewController") +
                                       QStringLiteral("OutlineView.") + m_identifierName);
    const QString firstUseKey =
        QStringLiteral("GroupingListViewController.hasBeenInitializedBefore.") + m_identifierName;
    auto& preferences = ZelmorLegacy::MainAppPreferences::sharedInstance();
    const bool firstUse = !preferences.getBool(firstUseKey).value_or(false);
    for (GroupingListElement* header : headers) {
        m_outlineView->expandItem(header, firstUse);
        // The outline knows an item once its parent's rows are laid out.
        m_outlineView->numberOfRows();
        if (!once)
            for (GroupingListElement* child : header->children(true))
                m_outlineView->expandItem(child, firstUse);
    }
    m_restoringExpansion = false;
    // What the restore opened changes the badges (a reload tells no selection).
    m_outlineView->layoutRowViews();
    configureAllRowViews();
    if (!once && m_outlineView->selectedRowIndexes().isEmpty()) select({}, false);
    preferences.setBool(true, firstUseKey);
    once = true;
    m_outlineView->layoutRowViews();
}

GroupingListViewController::Item
GroupingListViewController::itemForPersistentObject(platform::ui::OutlineView&, const QVariant& object)
{
    return m_model ? m_model->item(object) : nullptr;
}

QVariant GroupingListViewController::persistentObjectForItem(platform::ui::OutlineView&, Item item)
{
    return m_model ? m_model->persistentObject(item) : QVariant();
}

// Drag and drop.

bool GroupingListViewController::writeItems(platform::ui::OutlineView&, const QList<Item>& items,
                                            platform::ui::Pasteboard& pasteboard)
{
    return m_model && m_model->writeItems(std::vector<Item>(items.begin(), items.end()), pasteboard);
}

Qt::DropAction GroupingListViewController::validateDrop(platform::ui::OutlineView& view,
                                                        platform::ui::DropInfo& info)
{
    if (!m_model) return Qt::IgnoreAction;
    // Between rows means into their parent.
    if (info.dropChildIndex() >= 0) {
        if (!info.dropItem()) return Qt::IgnoreAction;
        info.setDropItem(info.dropItem(), -1);
    }
    (void)view;
    return m_model->validateDrop(info.pasteboard(), info.sourceOperationMask(), info.dropItem(),
                                 info.dropChildIndex());
}

bool GroupingListViewController::acceptDrop(platform::ui::OutlineView&, const platform::ui::DropInfo& info)
{
    return acceptDrop(info.pasteboard(), info.sourceOperationMask(), info.dropItem(), info.dropChildIndex());
}

bool GroupingListViewController::acceptDrop(const platform::ui::Pasteboard& pasteboard,
                                            Qt::DropActions operation, Item item, int childIndex)
{
    if (!m_model) return false;
    using Kind = ZelmorUI::GroupingListDropType::Kind;
    // The model checks everything again: a drop may come without a fresh validation.
    const ZelmorUI::GroupingListDropResult result =
        m_model->acceptDrop(pasteboard, operation, item, childIndex);

    QList<ZelmorDatabase::TaskActivity> entries;
    for (const auto& type : result.dropTypes)
        if (type.kind == Kind::activityInsideTaskActivity && type.taskActivity)
            entries.append(*type.taskActivity);
    if (!entries.isEmpty()) {
        ZelmorLegacy::AnalyticsWrapper::logEvent(
            QStringLiteral("GroupingListViewController.DropActivityInsideTaskActivity"));
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.startDate < b.startDate; });
        if (const auto hint = ZelmorUI::Hint::makeDraggedAppActivityIsAssociatedWithTaskWarning(entries))
            hint->enqueue(hintAnchor(item));
    }
    if (result.contains(Kind::predicate)) {
        ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("GroupingListViewController.DropPredicate"));
        ZelmorUI::HintCriteria::setNumberOfOptionDropsOntoGroupingItem(
            ZelmorUI::HintCriteria::numberOfOptionDropsOntoGroupingItem() + 1);
    }
    if (result.contains(Kind::activity)) {
        ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("GroupingListViewController.DropActivity"),
                                                 {}, 0.1, 0);
        ZelmorUI::HintCriteria::setNumberOfDropsOntoGroupingItem(
            ZelmorUI::HintCriteria::numberOfDropsOntoGroupingItem() + 1);
        if (!result.contains(Kind::predicate) &&
            ZelmorUI::HintCriteria::numberOfOptionDropsOntoGroupingItem() <= 2)
            ZelmorUI::Hint::optionDragElementOntoProject().enqueue(hintAnchor(item));
    }
    if (result.shouldExpandElement && m_outlineView) m_outlineView->expandItem(item);
    if (result.contains(Kind::url))
        ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("GroupingListViewController.DropURL"));
    if (result.contains(Kind::otherGroupingListElement))
        ZelmorLegacy::AnalyticsWrapper::logEvent(
            QStringLiteral("GroupingListViewController.DropOtherGroupingListElement"));
    return result.dropResult;
}

std::function<std::optional<ZelmorUI::HintAnchor>()> GroupingListViewController::hintAnchor(Item item)
{
    // The target may be gone by the time the tip shows: looked up again by key.
    QString key;
    if (const GroupingListElement* element = elementForItem(item)) key = element->persistentKey();
    return [controller = QPointer<GroupingListViewController>(this),
            key]() -> std::optional<ZelmorUI::HintAnchor> {
        if (!controller || !controller->m_outlineView || !controller->m_model || key.isEmpty())
            return std::nullopt;
        const GroupingListElement* found = controller->m_model->element(key);
        const int row = found ? controller->m_outlineView->rowForItem(found) : -1;
        if (row < 0) return std::nullopt;
        return ZelmorUI::HintAnchor{controller->m_outlineView.data(),
                                    controller->m_outlineView->rectOfRow(row)};
    };
}
