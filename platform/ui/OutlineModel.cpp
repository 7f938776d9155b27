#include "platform/ui/OutlineModel.h"

#include "platform/ui/OutlineView.h"
#include "platform/ui/OutlineViewDelegate.h"

namespace platform::ui {

OutlineModel::OutlineModel(OutlineView& view) : QAbstractItemModel(&view), m_view(view) {}

void OutlineModel::reload()
{
    beginResetModel();
    // The top level keeps its storage: a reload of a long list reuses it.
    m_root.children.clear();
    m_root.loaded = false;
    m_nodesByItem.clear();
    m_nodesByItemValid = false;
    endResetModel();
}

void OutlineModel::reloadItem(OutlineItem item, bool reloadChildren)
{
    Node* node = item ? nodeForItem(item) : &m_root;
    if (!node) return;
    if (reloadChildren && node->loaded) {
        const QModelIndex parent = node == &m_root ? QModelIndex() : indexFor(node);
        if (!node->children.empty()) {
            beginRemoveRows(parent, 0, static_cast<int>(node->children.size()) - 1);
            node->children.clear();
            node->loaded = false;
            m_nodesByItemValid = false;
            endRemoveRows();
        }
        node->loaded = false;
        const int count =
            m_view.dataSource() ? qMax(0, m_view.dataSource()->numberOfChildren(m_view, node->item)) : 0;
        if (count > 0) {
            beginInsertRows(parent, 0, count - 1);
            load(node);
            endInsertRows();
        } else {
            load(node);
        }
    }
    if (node != &m_root) Q_EMIT dataChanged(indexFor(node, 0), indexFor(node, qMax(0, columnCount() - 1)));
}

void OutlineModel::appendChildItems(OutlineItem item, std::vector<OutlineItem>& items)
{
    OutlineDataSource* source = m_view.dataSource();
    if (!source || source->appendChildren(m_view, item, items)) return;
    const int count = qMax(0, source->numberOfChildren(m_view, item));
    items.reserve(items.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        items.push_back(source->child(m_view, i, item));
}

void OutlineModel::load(Node* node)
{
    node->loaded = true;
    if (!m_view.dataSource()) return;
    node->children.clear();
    thread_local std::vector<OutlineItem> items;
    items.clear();
    appendChildItems(node->item, items);
    // Sized once: the nodes' addresses are the model indexes' pointers.
    node->children.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        Node& child = node->children[i];
        child.item = items[i];
        child.parent = node;
        child.row = static_cast<int>(i);
    }
    m_nodesByItemValid = false;
}

bool OutlineModel::replaceItemsInPlace(const std::function<bool(OutlineItem, OutlineItem)>& same,
                                       const std::vector<Node*>& keptByIdentity)
{
    if (!m_view.dataSource() || !m_root.loaded) return false;
    for (Node* node : keptByIdentity)
        node->keptByIdentity = true;
    // Every loaded node's children with their items in the new tree, level by level;
    // nothing is touched until the whole loaded shape is known to match.
    struct Level {
        Node* node;
        size_t first;
    };
    std::vector<Level> levels;
    std::vector<OutlineItem> items;
    std::vector<std::pair<Node*, OutlineItem>> pending{{&m_root, nullptr}};
    bool matches = true;
    while (matches && !pending.empty()) {
        const auto [node, item] = pending.back();
        pending.pop_back();
        const size_t first = items.size();
        appendChildItems(item, items);
        if (items.size() - first != node->children.size()) {
            matches = false;
            break;
        }
        levels.push_back({node, first});
        for (size_t i = 0; i < node->children.size(); ++i) {
            Node& child = node->children[i];
            OutlineItem replacement = items[first + i];
            // Open (loaded), selected and current rows must stay what they were; any
            // other row simply shows what the new tree has at its place, as a reset would.
            if ((child.loaded || child.keptByIdentity) && !same(child.item, replacement)) {
                matches = false;
                break;
            }
            if (child.loaded) pending.emplace_back(&child, replacement);
        }
    }
    for (Node* node : keptByIdentity)
        node->keptByIdentity = false;
    if (!matches) return false;

    const int lastColumn = qMax(0, columnCount() - 1);
    bool itemsChanged = false;
    for (const Level& level : levels) {
        std::vector<Node>& children = level.node->children;
        for (size_t i = 0; i < children.size(); ++i) {
            Node& child = children[i];
            itemsChanged |= child.item != items[level.first + i];
            child.item = items[level.first + i];
            // Asked again, like after a reset, when the view lays the row out.
            if (!child.loaded) child.expandableKnown = false;
        }
    }
    // A source that keeps its item objects across rebuilds keeps the lookup too.
    if (itemsChanged) m_nodesByItemValid = false;
    for (const Level& level : levels)
        if (!level.node->children.empty())
            Q_EMIT dataChanged(indexFor(&level.node->children.front(), 0),
                               indexFor(&level.node->children.back(), lastColumn));
    return true;
}

void OutlineModel::ensureLoaded(Node* node)
{
    if (node && !node->loaded) load(node);
}

bool OutlineModel::isExpandable(Node* node)
{
    if (node == &m_root) return true;
    if (!node->expandableKnown) {
        OutlineDataSource* source = m_view.dataSource();
        node->expandable = source && source->isItemExpandable(m_view, node->item);
        node->expandableKnown = true;
    }
    return node->expandable;
}

OutlineModel::Node* OutlineModel::nodeFor(const QModelIndex& index) const
{
    if (!index.isValid()) return const_cast<Node*>(&m_root);
    return static_cast<Node*>(index.internalPointer());
}

OutlineModel::Node* OutlineModel::nodeForItem(OutlineItem item)
{
    if (!item) return &m_root;
    ensureLoaded(&m_root);
    if (!m_nodesByItemValid) {
        m_nodesByItem.clear();
        std::vector<Node*> pending{&m_root};
        while (!pending.empty()) {
            Node* node = pending.back();
            pending.pop_back();
            for (Node& child : node->children) {
                m_nodesByItem.insert(child.item, &child);
                if (child.loaded) pending.push_back(&child);
            }
        }
        m_nodesByItemValid = true;
    }
    return m_nodesByItem.value(item);
}

QModelIndex OutlineModel::indexFor(const Node* node, int column) const
{
    if (!node || node == &m_root) return {};
    return createIndex(node->row, column, const_cast<Node*>(node));
}

QModelIndex OutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    Node* node = nodeFor(parent);
    if (!node || column < 0 || column >= columnCount()) return {};
    const_cast<OutlineModel*>(this)->ensureLoaded(node);
    if (row < 0 || row >= static_cast<int>(node->children.size())) return {};
    return createIndex(row, column, &node->children[static_cast<size_t>(row)]);
}

QModelIndex OutlineModel::parent(const QModelIndex& index) const
{
    if (!index.isValid()) return {};
    const Node* node = static_cast<Node*>(index.internalPointer());
    return indexFor(node->parent);
}

int OutlineModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0) return 0;
    Node* node = nodeFor(parent);
    const_cast<OutlineModel*>(this)->ensureLoaded(node);
    return static_cast<int>(node->children.size());
}

int OutlineModel::columnCount(const QModelIndex&) const
{
    return static_cast<int>(m_view.tableColumns().size());
}

bool OutlineModel::hasChildren(const QModelIndex& parent) const
{
    if (parent.column() > 0) return false;
    Node* node = nodeFor(parent);
    if (node->loaded) return !node->children.empty();
    if (node != &m_root) return const_cast<OutlineModel*>(this)->isExpandable(node);
    OutlineDataSource* source = m_view.dataSource();
    return source && source->numberOfChildren(m_view, nullptr) > 0;
}

QVariant OutlineModel::data(const QModelIndex& index, int role) const
{
    OutlineDataSource* source = m_view.dataSource();
    if (!index.isValid() || !source) return {};
    const QList<TableColumn>& columns = m_view.tableColumns();
    if (index.column() >= columns.size()) return {};
    return source->objectValue(m_view, columns.at(index.column()).identifier, nodeFor(index)->item, role);
}

bool OutlineModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    OutlineDataSource* source = m_view.dataSource();
    if (!index.isValid() || !source || role != Qt::EditRole) return false;
    const QList<TableColumn>& columns = m_view.tableColumns();
    if (index.column() >= columns.size()) return false;
    if (!source->setObjectValue(m_view, value, columns.at(index.column()).identifier, nodeFor(index)->item))
        return false;
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags OutlineModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    const QList<TableColumn>& columns = m_view.tableColumns();
    if (OutlineViewDelegate* delegate = m_view.delegate(); delegate && index.column() < columns.size())
        if (delegate->shouldEditTableColumn(m_view, columns.at(index.column()).identifier,
                                            nodeFor(index)->item))
            flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant OutlineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QList<TableColumn>& columns = m_view.tableColumns();
    if (orientation != Qt::Horizontal || section < 0 || section >= columns.size()) return {};
    if (role == Qt::DisplayRole) return columns.at(section).title;
    return {};
}

Qt::DropActions OutlineModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

void OutlineModel::columnsChanged()
{
    beginResetModel();
    endResetModel();
}

} // namespace platform::ui
