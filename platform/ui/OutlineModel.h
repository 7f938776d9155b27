#pragma once

#include "platform/ui/OutlineDataSource.h"

#include <QAbstractItemModel>
#include <QHash>

#include <functional>
#include <vector>

namespace platform::ui {

class OutlineView;

// The QAbstractItemModel an OutlineView shows: a tree of the data source's items,
// each level asked for once, when first needed, and kept until the next reload.
class OutlineModel : public QAbstractItemModel {
    Q_OBJECT

public:
    struct Node {
        OutlineItem item = nullptr;
        Node* parent = nullptr;
        int row = 0;
        // The node's row in the view when it last laid out its rows; checked there.
        int visibleRow = -1;
        bool loaded = false;
        // Asked of the data source once, when first needed (see isExpandable):
        // a level of thousands of rows is made without touching their children.
        bool expandable = false;
        bool expandableKnown = false;
        // Scratch mark of replaceItemsInPlace.
        bool keptByIdentity = false;
        std::vector<Node> children;
    };

    explicit OutlineModel(OutlineView& view);

    // Forgets every item; the tree is asked again.
    void reload();
    // Takes the data source's tree in place of the loaded one when every loaded level
    // has as many children as before and the rows whose identity matters (the loaded
    // ones, which hold the open rows, and `keptByIdentity`, e.g. the selected rows)
    // are the same items (`same` is asked with the shown item first, parents before
    // children). The nodes stay, and with them Qt's persistent indexes, the open rows
    // and the selection; each loaded level is told its data changed. Changes nothing
    // and answers false otherwise.
    bool replaceItemsInPlace(const std::function<bool(OutlineItem, OutlineItem)>& same,
                             const std::vector<Node*>& keptByIdentity);
    // Asks again for one item's value, and with reloadChildren for its children.
    void reloadItem(OutlineItem item, bool reloadChildren);

    Node* root() { return &m_root; }
    Node* nodeFor(const QModelIndex& index) const;
    // The node of an item that has been loaded; null otherwise.
    Node* nodeForItem(OutlineItem item);
    QModelIndex indexFor(const Node* node, int column = 0) const;
    void ensureLoaded(Node* node);
    bool isExpandable(Node* node);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::DropActions supportedDropActions() const override;

    void columnsChanged();

private:
    void load(Node* node);
    void appendChildItems(OutlineItem item, std::vector<OutlineItem>& items);

    OutlineView& m_view;
    Node m_root;
    QHash<OutlineItem, Node*> m_nodesByItem;
    bool m_nodesByItemValid = false;
};

} // namespace platform::ui
