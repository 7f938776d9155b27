#include "platform/ui/OutlineView.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/OutlineViewDelegate.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVariantMap>

#include <algorithm>

namespace platform::ui {

// Lets the outline's delegate turn every selection the user proposes into the one
// it wants; selections made by code pass unchanged.
class OutlineSelectionModel : public QItemSelectionModel {
public:
    OutlineSelectionModel(OutlineView& view, QAbstractItemModel* model)
        : QItemSelectionModel(model), m_view(view)
    {
    }

    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override
    {
        if (m_view.m_silentSelection || command == NoUpdate ||
            !(command & (Clear | Select | Deselect | Toggle))) {
            QItemSelectionModel::select(selection, command);
            return;
        }
        QList<int> current = command & Clear ? QList<int>() : m_view.selectedRowIndexes();
        QSet<int> rows(current.begin(), current.end());
        for (const QModelIndex& index : selection.indexes()) {
            if (index.column() != 0) continue;
            const int row = m_view.rowOfNode(m_view.m_model->nodeFor(index));
            if (row < 0) continue;
            if (command & Toggle)
                rows.contains(row) ? void(rows.remove(row)) : void(rows.insert(row));
            else if (command & Deselect)
                rows.remove(row);
            else
                rows.insert(row);
        }
        QList<int> proposed(rows.begin(), rows.end());
        std::sort(proposed.begin(), proposed.end());
        const QList<int> wanted = m_view.filteredProposal(proposed);
        QItemSelectionModel::select(m_view.selectionForRows(wanted), ClearAndSelect);
    }

private:
    OutlineView& m_view;
};

namespace {

// Draws the row separators of the grid style, as the outline's delegate decides.
class SeparatorDelegate : public QStyledItemDelegate {
public:
    explicit SeparatorDelegate(OutlineView& view) : QStyledItemDelegate(&view), m_view(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const int row = m_view.rowOfNode(m_view.outlineModel()->nodeFor(index));
        const bool gridDefault =
            m_view.gridStyle() == OutlineView::GridStyle::horizontalLines && row < m_view.numberOfRows() - 1;
        const bool draws = m_view.delegate()
                               ? m_view.delegate()->drawsSeparatorBelowRow(m_view, row, gridDefault)
                               : gridDefault;
        if (!draws) return;
        painter->save();
        painter->setPen(m_view.gridColor().isValid() ? m_view.gridColor()
                                                     : option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_view.rowHeight() > 0) size.setHeight(m_view.rowHeight());
        return size;
    }

private:
    OutlineView& m_view;
};

} // namespace

OutlineView::OutlineView(QWidget* parent) : QTreeView(parent)
{
    m_model = new OutlineModel(*this);
    setModel(m_model);
    setSelectionModel(new OutlineSelectionModel(*this, m_model));
    setItemDelegate(new SeparatorDelegate(*this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(true);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_silentSelection) return;
        if (m_delegate) m_delegate->selectionDidChange(*this);
        Q_EMIT selectionDidChange();
    });
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { expansionChanged(index, true); });
    connect(this, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { expansionChanged(index, false); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_expanded.clear();
        invalidateRows();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { invalidateRows(); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { invalidateRows(); });
    connect(header(), &QHeaderView::sectionClicked, this, &OutlineView::headerClicked);
    connect(header(), &QHeaderView::sectionResized, this, [this] {
        if (!m_restoring) saveColumns();
    });
    connect(header(), &QHeaderView::sectionMoved, this, [this] {
        if (!m_restoring) saveColumns();
    });
}

OutlineView::~OutlineView() = default;

void OutlineView::setDataSource(OutlineDataSource* dataSource)
{
    m_dataSource = dataSource;
    reloadData();
    if (m_autosaveExpanded) restoreExpandedItems();
}

// Columns.

void OutlineView::addTableColumn(const TableColumn& column)
{
    if (columnWithIdentifier(column.identifier) >= 0) return;
    m_columns.append(column);
    m_model->columnsChanged();
    applyColumnState();
    if (m_autosaveColumns) restoreColumns();
}

void OutlineView::removeTableColumn(const QString& identifier)
{
    const int index = columnWithIdentifier(identifier);
    if (index < 0) return;
    m_columns.removeAt(index);
    m_model->columnsChanged();
    applyColumnState();
}

void OutlineView::applyColumnState()
{
    m_restoring = true;
    for (int i = 0; i < m_columns.size(); ++i) {
        QTreeView::setColumnHidden(i, m_columns.at(i).hidden);
        QTreeView::setColumnWidth(i, m_columns.at(i).width);
    }
    header()->setMinimumSectionSize(10);
    m_restoring = false;
}

int OutlineView::columnWithIdentifier(const QString& identifier) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).identifier == identifier) return i;
    return -1;
}

std::optional<TableColumn> OutlineView::tableColumn(const QString& identifier) const
{
    const int index = columnWithIdentifier(identifier);
    if (index < 0) return std::nullopt;
    TableColumn column = m_columns.at(index);
    column.width = header()->sectionSize(index);
    return column;
}

void OutlineView::setColumnHidden(const QString& identifier, bool hidden)
{
    const int index = columnWithIdentifier(identifier);
    if (index < 0 || m_columns.at(index).hidden == hidden) return;
    m_columns[index].hidden = hidden;
    QTreeView::setColumnHidden(index, hidden);
    saveColumns();
}

bool OutlineView::isColumnHidden(const QString& identifier) const
{
    const int index = columnWithIdentifier(identifier);
    return index >= 0 && m_columns.at(index).hidden;
}

void OutlineView::setColumnWidth(const QString& identifier, int width)
{
    const int index = columnWithIdentifier(identifier);
    if (index < 0) return;
    const TableColumn& column = m_columns.at(index);
    m_columns[index].width = std::clamp(width, column.minWidth, qMax(column.minWidth, column.maxWidth));
    QTreeView::setColumnWidth(index, m_columns.at(index).width);
}

void OutlineView::setSortDescriptorPrototype(const QString& identifier,
                                             const std::optional<SortDescriptor>& prototype)
{
    const int index = columnWithIdentifier(identifier);
    if (index >= 0) m_columns[index].sortDescriptorPrototype = prototype;
}

int OutlineView::columnWidth(const QString& identifier) const
{
    const int index = columnWithIdentifier(identifier);
    return index < 0 ? 0 : header()->sectionSize(index);
}

void OutlineView::setHeaderVisible(bool visible)
{
    header()->setVisible(visible);
}

void OutlineView::sizeLastColumnToFit()
{
    header()->setStretchLastSection(true);
}

void OutlineView::setSortDescriptors(const QList<SortDescriptor>& descriptors)
{
    if (descriptors == m_sortDescriptors) return;
    const QList<SortDescriptor> old = std::exchange(m_sortDescriptors, descriptors);
    int indicator = -1;
    if (!descriptors.isEmpty())
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns.at(i).sortDescriptorPrototype &&
                m_columns.at(i).sortDescriptorPrototype->key == descriptors.first().key)
                indicator = i;
    header()->setSortIndicatorShown(indicator >= 0);
    if (indicator >= 0)
        header()->setSortIndicator(indicator,
                                   descriptors.first().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (m_dataSource) m_dataSource->sortDescriptorsDidChange(*this, old);
}

void OutlineView::headerClicked(int section)
{
    if (section < 0 || section >= m_columns.size() || !m_columns.at(section).sortDescriptorPrototype) return;
    const SortDescriptor prototype = *m_columns.at(section).sortDescriptorPrototype;
    QList<SortDescriptor> descriptors = m_sortDescriptors;
    SortDescriptor first = prototype;
    if (!descriptors.isEmpty() && descriptors.first().key == prototype.key)
        first = descriptors.first().reversed();
    descriptors.erase(std::remove_if(descriptors.begin(), descriptors.end(),
                                     [&](const SortDescriptor& d) { return d.key == prototype.key; }),
                      descriptors.end());
    descriptors.prepend(first);
    setSortDescriptors(descriptors);
}

// Autosave.

QString OutlineView::columnsDefaultsKey(const QString& autosaveName)
{
    return QStringLiteral("OutlineViewColumns ") + autosaveName;
}

QString OutlineView::expandedItemsDefaultsKey(const QString& autosaveName)
{
    return QStringLiteral("OutlineViewItems ") + autosaveName;
}

void OutlineView::setAutosaveName(const QString& name)
{
    if (name == m_autosaveName) return;
    m_autosaveName = name;
    if (m_autosaveColumns) restoreColumns();
    if (m_autosaveExpanded) restoreExpandedItems();
}

void OutlineView::saveColumns()
{
    if (!m_autosaveColumns || m_autosaveName.isEmpty() || m_restoring) return;
    QVariantList stored;
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int logical = header()->logicalIndex(visual);
        if (logical < 0 || logical >= m_columns.size()) continue;
        stored.append(QVariantMap{{QStringLiteral("identifier"), m_columns.at(logical).identifier},
                                  {QStringLiteral("width"), qint64(header()->sectionSize(logical))},
                                  {QStringLiteral("hidden"), m_columns.at(logical).hidden}});
    }
    UserDefaults::standard()->set(columnsDefaultsKey(m_autosaveName), stored);
}

void OutlineView::restoreColumns()
{
    if (m_autosaveName.isEmpty() || m_columns.isEmpty()) return;
    const std::optional<QVariantList> stored =
        UserDefaults::standard()->arrayValue(columnsDefaultsKey(m_autosaveName));
    if (!stored) return;
    m_restoring = true;
    int visual = 0;
    for (const QVariant& entry : *stored) {
        const QVariantMap column = entry.toMap();
        const int logical = columnWithIdentifier(column.value(QStringLiteral("identifier")).toString());
        // Entries of columns that no longer exist, or of the wrong shape, are skipped.
        if (logical < 0 || column.value(QStringLiteral("width")).typeId() != QMetaType::LongLong) continue;
        const TableColumn& definition = m_columns.at(logical);
        const int width = static_cast<int>(
            std::clamp<qint64>(column.value(QStringLiteral("width")).toLongLong(), definition.minWidth,
                               qMax(definition.minWidth, definition.maxWidth)));
        m_columns[logical].width = width;
        QTreeView::setColumnWidth(logical, width);
        if (column.value(QStringLiteral("hidden")).typeId() == QMetaType::Bool) {
            m_columns[logical].hidden = column.value(QStringLiteral("hidden")).toBool();
            QTreeView::setColumnHidden(logical, m_columns.at(logical).hidden);
        }
        header()->moveSection(header()->visualIndex(logical), visual++);
    }
    m_restoring = false;
}

void OutlineView::saveExpandedItems()
{
    if (!m_autosaveExpanded || m_autosaveName.isEmpty() || m_restoring || !m_dataSource) return;
    rebuildRows();
    QVariantList stored;
    for (OutlineModel::Node* node : std::as_const(m_rows)) {
        if (!m_expanded.contains(node)) continue;
        const QVariant object = m_dataSource->persistentObjectForItem(*this, node->item);
        if (object.isValid()) stored.append(object);
    }
    UserDefaults::standard()->set(expandedItemsDefaultsKey(m_autosaveName), stored);
}

void OutlineView::restoreExpandedItems()
{
    if (m_autosaveName.isEmpty() || !m_dataSource) return;
    const std::optional<QVariantList> stored =
        UserDefaults::standard()->arrayValue(expandedItemsDefaultsKey(m_autosaveName));
    if (!stored) return;
    m_restoring = true;
    // Parents come before their children in the stored order.
    for (const QVariant& object : *stored)
        if (OutlineItem item = m_dataSource->itemForPersistentObject(*this, object)) expandItem(item);
    m_restoring = false;
}

// Rows.

void OutlineView::rebuildRows()
{
    if (m_rowsValid) return;
    m_rows.clear();
    std::vector<std::pair<OutlineModel::Node*, size_t>> stack;
    OutlineModel::Node* root = m_model->root();
    m_model->ensureLoaded(root);
    m_rows.reserve(root->children.size());
    stack.emplace_back(root, 0);
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        if (next >= node->children.size()) {
            stack.pop_back();
            continue;
        }
        OutlineModel::Node* child = &node->children[next++];
        child->visibleRow = static_cast<int>(m_rows.size());
        m_rows.push_back(child);
        if (!m_expanded.isEmpty() && m_expanded.contains(child)) {
            m_model->ensureLoaded(child);
            if (!child->children.empty()) stack.emplace_back(child, 0);
        }
    }
    m_rowsValid = true;
}

int OutlineView::numberOfRows()
{
    rebuildRows();
    return static_cast<int>(m_rows.size());
}

int OutlineView::rowOfNode(const OutlineModel::Node* node)
{
    if (!node || node == m_model->root()) return -1;
    rebuildRows();
    // A node that is not shown (under a collapsed parent) keeps a stale row.
    const int row = node->visibleRow;
    return row >= 0 && row < static_cast<int>(m_rows.size()) && m_rows[static_cast<size_t>(row)] == node ? row
                                                                                                         : -1;
}

OutlineItem OutlineView::itemAtRow(int row)
{
    rebuildRows();
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(row)]->item
                                                             : nullptr;
}

int OutlineView::rowForItem(OutlineItem item)
{
    return item ? rowOfNode(m_model->nodeForItem(item)) : -1;
}

OutlineItem OutlineView::parentForItem(OutlineItem item)
{
    const OutlineModel::Node* node = item ? m_model->nodeForItem(item) : nullptr;
    return node && node->parent ? node->parent->item : nullptr;
}

int OutlineView::levelForItem(OutlineItem item)
{
    const OutlineModel::Node* node = item ? m_model->nodeForItem(item) : nullptr;
    if (!node) return -1;
    int level = -1;
    for (; node->parent; node = node->parent)
        ++level;
    return level;
}

int OutlineView::levelForRow(int row)
{
    rebuildRows();
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return -1;
    int level = -1;
    for (const OutlineModel::Node* node = m_rows[static_cast<size_t>(row)]; node->parent; node = node->parent)
        ++level;
    return level;
}

int OutlineView::childIndexForItem(OutlineItem item)
{
    const OutlineModel::Node* node = item ? m_model->nodeForItem(item) : nullptr;
    return node ? node->row : -1;
}

QModelIndex OutlineView::indexForRow(int row, int column)
{
    rebuildRows();
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return {};
    return m_model->indexFor(m_rows[static_cast<size_t>(row)], column);
}

void OutlineView::reloadData()
{
    // What to find again, keyed by the identity's hash: the open items and the
    // selected ones (in row order), and the items whose children hold any of them.
    struct Wanted {
        OutlineItem item;
        bool expanded;
        int selectedIndex;
    };
    const auto hashOf = [this](OutlineItem item) {
        return m_identity.hash ? m_identity.hash(item) : std::hash<OutlineItem>()(item);
    };
    const auto same = [this](OutlineItem a, OutlineItem b) {
        return a == b || (m_identity.equal && m_identity.equal(a, b));
    };
    const auto parentItem = [](const OutlineModel::Node* node) {
        return node->parent ? node->parent->item : nullptr;
    };
    // The common refresh, the same rows with new values: the nodes stay, so open rows,
    // selection and current row need nothing.
    if (!isEditing()) {
        rebuildRows();
        std::vector<OutlineModel::Node*> kept;
        for (int row : selectedRowIndexes())
            kept.push_back(m_rows[static_cast<size_t>(row)]);
        if (currentIndex().isValid()) kept.push_back(m_model->nodeFor(currentIndex()));
        // Laid out again later (heights, disclosures), which also spares Qt looking
        // each changed level up among all rows now.
        scheduleDelayedItemsLayout();
        const auto sameUnderSameParents = [this](OutlineItem a, OutlineItem b) {
            return a == b || m_identity.equalUnderEqualParents(a, b);
        };
        if (m_model->replaceItemsInPlace(
                m_identity.includesParent && m_identity.equalUnderEqualParents
                    ? std::function<bool(OutlineItem, OutlineItem)>(sameUnderSameParents)
                    : std::function<bool(OutlineItem, OutlineItem)>(same),
                kept)) {
            viewport()->update();
            return;
        }
    }
    rebuildRows();
    QList<OutlineItem> selected;
    QSet<OutlineItem> parentsOfSelected;
    for (int row : selectedRowIndexes()) {
        const OutlineModel::Node* node = m_rows[static_cast<size_t>(row)];
        selected.append(node->item);
        parentsOfSelected.insert(parentItem(node));
    }
    // Sorted by hash: built and searched without a node per entry.
    std::vector<std::pair<size_t, Wanted>> wanted;
    QSet<OutlineItem> parentsOfExpanded;
    wanted.reserve(static_cast<size_t>(m_expanded.size() + selected.size()));
    for (const OutlineModel::Node* node : std::as_const(m_expanded)) {
        wanted.emplace_back(hashOf(node->item), Wanted{node->item, true, -1});
        parentsOfExpanded.insert(parentItem(node));
    }
    for (int i = 0; i < selected.size(); ++i)
        wanted.emplace_back(hashOf(selected.at(i)), Wanted{selected.at(i), false, i});
    std::sort(wanted.begin(), wanted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    m_silentSelection = true;
    m_model->reload();
    m_silentSelection = false;

    // One walk, parents before children, down the rows that were open: open them
    // again and note the selected ones. With a path identity only children of an
    // item that held wanted children are looked at, the open ones alone when no
    // selected row was among them.
    const bool byPath = m_identity.includesParent;
    std::vector<const OutlineModel::Node*> found(static_cast<size_t>(selected.size()), nullptr);
    if (!wanted.empty()) {
        const bool silent = std::exchange(m_silentExpansion, true);
        // Each new node with the item it was before.
        std::vector<std::pair<OutlineModel::Node*, OutlineItem>> pending{{m_model->root(), nullptr}};
        while (!pending.empty()) {
            const auto [node, before] = pending.back();
            pending.pop_back();
            const bool anySelected = byPath ? parentsOfSelected.contains(before) : !selected.isEmpty();
            if (byPath && !anySelected && !parentsOfExpanded.contains(before)) continue;
            m_model->ensureLoaded(node);
            for (OutlineModel::Node& child : node->children) {
                if (!anySelected && !m_model->isExpandable(&child)) continue;
                const size_t hash = hashOf(child.item);
                OutlineItem wasOpen = nullptr;
                auto it = std::lower_bound(wanted.begin(), wanted.end(), hash,
                                           [](const auto& entry, size_t key) { return entry.first < key; });
                for (; it != wanted.end() && it->first == hash; ++it) {
                    const Wanted& entry = it->second;
                    if (!same(entry.item, child.item)) continue;
                    if (entry.expanded)
                        wasOpen = entry.item;
                    else if (!found[static_cast<size_t>(entry.selectedIndex)])
                        found[static_cast<size_t>(entry.selectedIndex)] = &child;
                }
                if (wasOpen && m_model->isExpandable(&child)) {
                    expand(m_model->indexFor(&child));
                    if (m_expanded.contains(&child)) pending.emplace_back(&child, wasOpen);
                }
            }
        }
        m_silentExpansion = silent;
    }

    QList<int> rows;
    for (const OutlineModel::Node* node : found) {
        const int row = node ? rowOfNode(node) : -1;
        if (row >= 0) rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Without the view's own per-range repainting, which looks every range up among
    // all rows; one repaint of the viewport does.
    {
        const QSignalBlocker blocker(selectionModel());
        const bool silent = std::exchange(m_silentSelection, true);
        selectionModel()->select(selectionForRows(rows), QItemSelectionModel::ClearAndSelect);
        m_silentSelection = silent;
    }
    viewport()->update();
    // Told only when fewer items than before are selected.
    if (rows.size() != selected.size()) {
        if (m_delegate) m_delegate->selectionDidChange(*this);
        Q_EMIT selectionDidChange();
    }
}

void OutlineView::reloadItem(OutlineItem item, bool reloadChildren)
{
    m_model->reloadItem(item, reloadChildren);
}

// Expansion.

bool OutlineView::isItemExpanded(OutlineItem item)
{
    const OutlineModel::Node* node = item ? m_model->nodeForItem(item) : nullptr;
    return node && m_expanded.contains(node);
}

QList<OutlineItem> OutlineView::expandedItems() const
{
    QList<OutlineItem> items;
    items.reserve(m_expanded.size());
    for (const OutlineModel::Node* node : m_expanded)
        items.append(node->item);
    return items;
}

void OutlineView::expandItemsSilently(const std::function<bool(OutlineItem)>& shouldExpand)
{
    const bool silent = std::exchange(m_silentExpansion, true);
    std::vector<OutlineModel::Node*> pending{m_model->root()};
    while (!pending.empty()) {
        OutlineModel::Node* node = pending.back();
        pending.pop_back();
        m_model->ensureLoaded(node);
        for (OutlineModel::Node& child : node->children) {
            if (!m_expanded.contains(&child) && m_model->isExpandable(&child) && shouldExpand(child.item))
                expand(m_model->indexFor(&child));
            if (m_expanded.contains(&child)) pending.push_back(&child);
        }
    }
    m_silentExpansion = silent;
}

void OutlineView::expandItem(OutlineItem item, bool expandChildren)
{
    OutlineModel::Node* node = item ? m_model->nodeForItem(item) : nullptr;
    if (!node) return;
    if (m_delegate && !m_delegate->shouldExpandItem(*this, item)) return;
    const QModelIndex index = m_model->indexFor(node);
    if (!m_model->hasChildren(index)) return;
    expand(index);
    if (!expandChildren) return;
    m_model->ensureLoaded(node);
    for (OutlineModel::Node& child : node->children)
        expandItem(child.item, true);
}

void OutlineView::collapseItem(OutlineItem item, bool collapseChildren)
{
    OutlineModel::Node* node = item ? m_model->nodeForItem(item) : nullptr;
    if (!node) return;
    if (collapseChildren)
        for (OutlineModel::Node& child : node->children)
            collapseItem(child.item, true);
    if (m_delegate && !m_delegate->shouldCollapseItem(*this, item)) return;
    collapse(m_model->indexFor(node));
}

void OutlineView::expansionChanged(const QModelIndex& index, bool expanded)
{
    OutlineModel::Node* node = m_model->nodeFor(index);
    if (!node || node == m_model->root()) return;
    if (expanded) {
        // A click on the disclosure the delegate refuses is undone.
        if (!m_silentExpansion && m_delegate && !m_delegate->shouldExpandItem(*this, node->item)) {
            QTreeView::collapse(index);
            return;
        }
        m_expanded.insert(node);
    } else {
        if (!m_silentExpansion && m_delegate && !m_delegate->shouldCollapseItem(*this, node->item)) {
            QTreeView::expand(index);
            return;
        }
        m_expanded.remove(node);
    }
    invalidateRows();
    if (m_silentExpansion) return;
    saveExpandedItems();
    if (m_delegate)
        expanded ? m_delegate->itemDidExpand(*this, node->item)
                 : m_delegate->itemDidCollapse(*this, node->item);
    expanded ? Q_EMIT itemDidExpand(node->item) : Q_EMIT itemDidCollapse(node->item);
}

// Selection.

QList<int> OutlineView::selectedRowIndexes()
{
    // From the ranges themselves: asking the selection model row by row is quadratic.
    QList<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        const OutlineModel::Node* parent = m_model->nodeFor(range.parent());
        for (int childRow = range.top(); childRow <= range.bottom(); ++childRow) {
            if (childRow < 0 || childRow >= static_cast<int>(parent->children.size())) continue;
            const int row = rowOfNode(&parent->children[static_cast<size_t>(childRow)]);
            if (row >= 0) rows.append(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int OutlineView::selectedRow()
{
    const QList<int> rows = selectedRowIndexes();
    return rows.isEmpty() ? -1 : rows.first();
}

QList<OutlineItem> OutlineView::selectedItems()
{
    QList<OutlineItem> items;
    for (int row : selectedRowIndexes())
        items.append(itemAtRow(row));
    return items;
}

// Ranges that span every column already: selecting them with the Rows flag would
// merge range by range, quadratic in their number.
QItemSelection OutlineView::selectionForRows(const QList<int>& rows)
{
    rebuildRows();
    QItemSelection selection;
    const int lastColumn = qMax(0, m_model->columnCount() - 1);
    const OutlineModel::Node* rangeStart = nullptr;
    const OutlineModel::Node* rangeEnd = nullptr;
    auto flush = [&] {
        if (rangeStart)
            selection.select(m_model->indexFor(rangeStart, 0), m_model->indexFor(rangeEnd, lastColumn));
        rangeStart = rangeEnd = nullptr;
    };
    for (int row : rows) {
        if (row < 0 || row >= static_cast<int>(m_rows.size())) continue;
        const OutlineModel::Node* node = m_rows[static_cast<size_t>(row)];
        // Consecutive siblings make one range.
        if (rangeEnd && rangeEnd->parent == node->parent && rangeEnd->row + 1 == node->row) {
            rangeEnd = node;
            continue;
        }
        flush();
        rangeStart = rangeEnd = node;
    }
    flush();
    return selection;
}

QList<int> OutlineView::filteredProposal(QList<int> proposed)
{
    if (!m_delegate) return proposed;
    proposed.erase(
        std::remove_if(proposed.begin(), proposed.end(),
                       [this](int row) { return !m_delegate->shouldSelectItem(*this, itemAtRow(row)); }),
        proposed.end());
    QList<int> wanted = m_delegate->selectionIndexesForProposedSelection(*this, proposed);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    return wanted;
}

void OutlineView::selectRowIndexes(const QList<int>& rows, bool byExtendingSelection)
{
    const QList<int> before = selectedRowIndexes();
    QList<int> all = rows;
    if (byExtendingSelection) all += before;
    std::sort(all.begin(), all.end());
    // Code's selection skips the proposal, and is told as one change.
    const bool silent = std::exchange(m_silentSelection, true);
    selectionModel()->select(selectionForRows(all), QItemSelectionModel::ClearAndSelect);
    m_silentSelection = silent;
    if (selectedRowIndexes() == before) return;
    if (m_delegate) m_delegate->selectionDidChange(*this);
    Q_EMIT selectionDidChange();
}

void OutlineView::deselectAll()
{
    selectRowIndexes({}, false);
}

// Geometry.

QRect OutlineView::rectOfRow(int row)
{
    const QModelIndex index = indexForRow(row);
    if (!index.isValid()) return {};
    const QRect cell = visualRect(index);
    return {0, cell.y(), viewport()->width(), cell.height()};
}

void OutlineView::scrollRowToVisible(int row)
{
    const QModelIndex index = indexForRow(row);
    if (index.isValid()) scrollTo(index);
}

int OutlineView::rowAtPoint(const QPoint& point)
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? rowOfNode(m_model->nodeFor(index)) : -1;
}

bool OutlineView::editColumn(const QString& identifier, int row)
{
    const int column = columnWithIdentifier(identifier);
    const QModelIndex index = indexForRow(row, qMax(0, column));
    if (column < 0 || !index.isValid() || !(m_model->flags(index) & Qt::ItemIsEditable)) return false;
    scrollTo(index);
    return edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

void OutlineView::setDoubleAction(const QString& action, Responder* target)
{
    m_doubleAction = action;
    m_doubleTarget = target;
}

void OutlineView::setDraggingSourceOperationMask(Qt::DropActions mask, bool forLocal)
{
    (forLocal ? m_localDragMask : m_externalDragMask) = mask;
}

void OutlineView::setGridStyle(GridStyle style)
{
    m_gridStyle = style;
    viewport()->update();
}

void OutlineView::setGridColor(const QColor& color)
{
    m_gridColor = color;
    viewport()->update();
}

void OutlineView::setDrawsGridInEmptyRows(bool draws)
{
    m_gridInEmptyRows = draws;
    viewport()->update();
}

void OutlineView::setRowHeight(int height)
{
    m_rowHeight = qMax(0, height);
    doItemsLayout();
}

// Events.

void OutlineView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    m_clickedRow = index.isValid() ? rowOfNode(m_model->nodeFor(index)) : -1;
    m_clickedColumn = index.isValid() ? index.column() : -1;
    // A right click marks the row its menu acts on and leaves the selection alone.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void OutlineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    m_clickedRow = index.isValid() ? rowOfNode(m_model->nodeFor(index)) : -1;
    m_clickedColumn = index.isValid() ? index.column() : -1;
    if (m_doubleAction.isEmpty()) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    if (Application* app = Application::shared()) app->sendAction(m_doubleAction, m_doubleTarget, this);
}

void OutlineView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_menu) {
        QTreeView::contextMenuEvent(event);
        return;
    }
    const QModelIndex index =
        event->reason() == QContextMenuEvent::Keyboard ? QModelIndex() : indexAt(event->pos());
    m_clickedRow = index.isValid() ? rowOfNode(m_model->nodeFor(index)) : -1;
    m_clickedColumn = index.isValid() ? index.column() : -1;
    m_menu->qMenu()->exec(event->globalPos());
    // The chosen command ran inside exec().
    m_clickedRow = -1;
    m_clickedColumn = -1;
}

void OutlineView::startDrag(Qt::DropActions)
{
    if (!m_dataSource) return;
    const QList<OutlineItem> items = selectedItems();
    if (items.isEmpty()) return;
    Pasteboard pasteboard;
    if (!m_dataSource->writeItems(*this, items, pasteboard)) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(pasteboard.makeMimeData());
    drag->exec(m_localDragMask | m_externalDragMask, Qt::MoveAction);
}

std::optional<std::pair<OutlineItem, int>> OutlineView::proposedDrop(const QPoint& position)
{
    const QModelIndex index = indexAt(position);
    OutlineModel::Node* root = m_model->root();
    if (!index.isValid()) {
        m_model->ensureLoaded(root);
        return std::pair<OutlineItem, int>{nullptr, static_cast<int>(root->children.size())};
    }
    OutlineModel::Node* node = m_model->nodeFor(index);
    const QRect rect = visualRect(index);
    const int margin = qMax(2, rect.height() / 4);
    OutlineItem parentItem = node->parent ? node->parent->item : nullptr;
    if (position.y() < rect.top() + margin) return std::pair<OutlineItem, int>{parentItem, node->row};
    if (position.y() > rect.bottom() - margin) {
        if (m_expanded.contains(node) && !node->children.empty())
            return std::pair<OutlineItem, int>{node->item, 0};
        return std::pair<OutlineItem, int>{parentItem, node->row + 1};
    }
    return std::pair<OutlineItem, int>{node->item, -1};
}

Qt::DropAction OutlineView::validate(QDropEvent* event, std::unique_ptr<DropInfo>& info,
                                     std::unique_ptr<Pasteboard>& pasteboard)
{
    const std::optional<std::pair<OutlineItem, int>> target = proposedDrop(event->position().toPoint());
    if (!m_dataSource || !target) return Qt::IgnoreAction;
    pasteboard = Pasteboard::forReading(event->mimeData());
    const QObject* source = event->source();
    info = std::make_unique<DropInfo>(*pasteboard, event->possibleActions(), source, target->first,
                                      target->second);
    const Qt::DropAction action = m_dataSource->validateDrop(*this, *info);
    // The operation must be one the source offers.
    if (action == Qt::IgnoreAction || !(event->possibleActions() & action)) return Qt::IgnoreAction;
    return action;
}

void OutlineView::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
    if (event->isAccepted()) return;
    // Entering is accepted so that later moves over other rows are asked again.
    event->accept();
}

void OutlineView::dragMoveEvent(QDragMoveEvent* event)
{
    std::unique_ptr<DropInfo> info;
    std::unique_ptr<Pasteboard> pasteboard;
    const Qt::DropAction action = validate(event, info, pasteboard);
    if (action == Qt::IgnoreAction) {
        m_dropTarget.reset();
        event->ignore();
    } else {
        m_dropTarget = std::pair<OutlineItem, int>{info->dropItem(), info->dropChildIndex()};
        event->setDropAction(action);
        event->accept();
    }
    viewport()->update();
}

void OutlineView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dropTarget.reset();
    viewport()->update();
    QTreeView::dragLeaveEvent(event);
}

void OutlineView::dropEvent(QDropEvent* event)
{
    m_dropTarget.reset();
    viewport()->update();
    std::unique_ptr<DropInfo> info;
    std::unique_ptr<Pasteboard> pasteboard;
    const Qt::DropAction action = validate(event, info, pasteboard);
    if (action == Qt::IgnoreAction || !m_dataSource->acceptDrop(*this, *info)) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void OutlineView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    QPainter painter(viewport());
    const QColor line = m_gridColor.isValid() ? m_gridColor : palette().color(QPalette::Mid);
    if (m_gridInEmptyRows && m_gridStyle == GridStyle::horizontalLines) {
        const int rows = numberOfRows();
        const int height = m_rowHeight > 0 ? m_rowHeight : qMax(1, sizeHintForRow(0));
        int y = rows > 0 ? rectOfRow(rows - 1).bottom() : -1;
        painter.setPen(line);
        for (y += height; y < viewport()->height(); y += height)
            painter.drawLine(0, y, viewport()->width(), y);
    }
    if (!m_dropTarget) return;
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    const auto [item, childIndex] = *m_dropTarget;
    if (childIndex < 0) {
        painter.drawRect(rectOfRow(rowForItem(item)).adjusted(1, 1, -1, -1));
        return;
    }
    // A line above the child at the index, or below the last one.
    OutlineModel::Node* parent = item ? m_model->nodeForItem(item) : m_model->root();
    if (!parent) return;
    int y = 0;
    if (childIndex < static_cast<int>(parent->children.size())) {
        y = rectOfRow(rowOfNode(&parent->children[static_cast<size_t>(childIndex)])).top();
    } else if (!parent->children.empty()) {
        y = rectOfRow(rowOfNode(&parent->children.back())).bottom();
    } else if (item) {
        y = rectOfRow(rowForItem(item)).bottom();
    }
    painter.drawLine(0, y, viewport()->width(), y);
}

} // namespace platform::ui
