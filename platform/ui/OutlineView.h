#pragma once

#include "platform/ui/Menu.h"
#include "platform/ui/OutlineDataSource.h"
#include "platform/ui/OutlineModel.h"
#include "platform/ui/TableColumn.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTreeView>

#include <functional>
#include <vector>

namespace platform::ui {

class OutlineViewDelegate;
class Responder;

// An outline (or, with items that have no children, a table) over a data source,
// addressed by rows: the visible rows from the top, -1 for none.
//
// A reload asks the data source again and keeps the expanded and the selected
// items by identity, so rows may move. Clicks and keys propose a selection that the
// delegate may change. Expanding and collapsing tell the delegate, also when code
// does it. Clicking a sortable column's header sets the sort descriptors. Columns
// and expanded items are kept under the autosave name. Rows drag to a pasteboard
// that the data source writes; drops are validated (and may be retargeted) and
// accepted by the data source.
class OutlineView : public QTreeView {
    Q_OBJECT

public:
    enum class GridStyle { none, horizontalLines };

    explicit OutlineView(QWidget* parent = nullptr);
    ~OutlineView() override;

    OutlineDataSource* dataSource() const { return m_dataSource; }
    // Not owned; setting it reloads.
    void setDataSource(OutlineDataSource* dataSource);
    OutlineViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(OutlineViewDelegate* delegate) { m_delegate = delegate; }

    // Columns.
    const QList<TableColumn>& tableColumns() const { return m_columns; }
    void addTableColumn(const TableColumn& column);
    void removeTableColumn(const QString& identifier);
    // -1 when there is no such column.
    int columnWithIdentifier(const QString& identifier) const;
    std::optional<TableColumn> tableColumn(const QString& identifier) const;
    void setColumnHidden(const QString& identifier, bool hidden);
    bool isColumnHidden(const QString& identifier) const;
    void setColumnWidth(const QString& identifier, int width);
    // None makes the column's header no longer sort.
    void setSortDescriptorPrototype(const QString& identifier,
                                    const std::optional<SortDescriptor>& prototype);
    int columnWidth(const QString& identifier) const;
    void setHeaderVisible(bool visible);
    // Gives the last visible column the width that is left.
    void sizeLastColumnToFit();

    QList<SortDescriptor> sortDescriptors() const { return m_sortDescriptors; }
    // Tells the data source when they change.
    void setSortDescriptors(const QList<SortDescriptor>& descriptors);

    // Autosave of the columns (order, width, hidden) and of the expanded items.
    QString autosaveName() const { return m_autosaveName; }
    void setAutosaveName(const QString& name);
    void setAutosaveTableColumns(bool autosave) { m_autosaveColumns = autosave; }
    void setAutosaveExpandedItems(bool autosave) { m_autosaveExpanded = autosave; }
    static QString columnsDefaultsKey(const QString& autosaveName);
    static QString expandedItemsDefaultsKey(const QString& autosaveName);

    // How a reload recognises, in a rebuilt tree, an item it showed before: the same
    // object, or one the identity calls equal (its hash first). Without one, only
    // the same object.
    struct ItemIdentity {
        std::function<size_t(OutlineItem)> hash;
        std::function<bool(OutlineItem, OutlineItem)> equal;
        // Equal items have equal parents (a path): a reload then looks only below
        // the items that held what it seeks. Else an item is found anywhere.
        bool includesParent = false;
        // With includesParent, optionally: whether two children of parents already
        // known equal are equal, cheaper than comparing their whole paths.
        std::function<bool(OutlineItem, OutlineItem)> equalUnderEqualParents;
    };
    void setItemIdentity(ItemIdentity identity) { m_identity = std::move(identity); }

    // Data.
    // Keeps the open and the selected items (see setItemIdentity). A tree whose loaded
    // rows are the same one for one is taken in place (nothing reset, nothing to
    // restore); otherwise one pass over the new tree opens and selects them again,
    // telling no one of the opening.
    void reloadData();
    void reloadItem(OutlineItem item, bool reloadChildren = false);
    int numberOfRows();
    OutlineItem itemAtRow(int row);
    int rowForItem(OutlineItem item);
    OutlineItem parentForItem(OutlineItem item);
    int levelForItem(OutlineItem item);
    // -1 outside the rows.
    int levelForRow(int row);
    int childIndexForItem(OutlineItem item);

    // Expansion (loaded items only).
    bool isItemExpanded(OutlineItem item);
    // The open items, in no particular order.
    QList<OutlineItem> expandedItems() const;
    // Opens, parents before children, every item the predicate picks among the
    // children of the root and of open items, without telling the delegate: a
    // list bringing back what was open. One pass, however many it opens.
    void expandItemsSilently(const std::function<bool(OutlineItem)>& shouldExpand);
    void expandItem(OutlineItem item, bool expandChildren = false);
    void collapseItem(OutlineItem item, bool collapseChildren = false);

    // Selection.
    QList<int> selectedRowIndexes();
    int selectedRow();
    // Selects by code; the delegate's proposal step is skipped.
    void selectRowIndexes(const QList<int>& rows, bool byExtendingSelection);
    void deselectAll();
    // The row of the last click or of the open context menu; -1 for none (a menu
    // opened from the keyboard, a click beside every row).
    int clickedRow() const { return m_clickedRow; }
    int clickedColumn() const { return m_clickedColumn; }

    // Geometry, in the viewport's coordinates.
    QRect rectOfRow(int row);
    void scrollRowToVisible(int row);
    int rowAtPoint(const QPoint& point);

    // Inline editing of a cell whose column the delegate allows.
    bool editColumn(const QString& identifier, int row);
    bool isEditing() const { return state() == EditingState; }

    // Sent along the responder chain (or to the target) with the view as sender.
    void setDoubleAction(const QString& action, Responder* target = nullptr);
    QString doubleAction() const { return m_doubleAction; }

    // The context menu; opened on a right click with clickedRow() set. A right click
    // never changes the selection. Not owned.
    void setMenu(Menu* menu) { m_menu = menu; }
    Menu* menu() const { return m_menu; }

    // Drag operations offered to destinations in this program and elsewhere.
    void setDraggingSourceOperationMask(Qt::DropActions mask, bool forLocal);

    GridStyle gridStyle() const { return m_gridStyle; }
    void setGridStyle(GridStyle style);
    QColor gridColor() const { return m_gridColor; }
    void setGridColor(const QColor& color);
    // Lines continue below the last row.
    void setDrawsGridInEmptyRows(bool draws);
    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }

    // For the model and the painting delegate.
    OutlineModel* outlineModel() const { return m_model; }
    int rowOfNode(const OutlineModel::Node* node);

    // The drop target shown while a drag hovers; none after it.
    std::optional<std::pair<OutlineItem, int>> currentDropTarget() const { return m_dropTarget; }

Q_SIGNALS:
    void selectionDidChange();
    void itemDidExpand(const void* item);
    void itemDidCollapse(const void* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class OutlineSelectionModel;

    void rebuildRows();
    void invalidateRows() { m_rowsValid = false; }
    QModelIndex indexForRow(int row, int column = 0);
    QList<OutlineItem> selectedItems();
    QItemSelection selectionForRows(const QList<int>& rows);
    // The rows the delegate lets a proposed selection become.
    QList<int> filteredProposal(QList<int> proposed);
    void expansionChanged(const QModelIndex& index, bool expanded);
    void headerClicked(int section);
    void restoreColumns();
    void saveColumns();
    void restoreExpandedItems();
    void saveExpandedItems();
    std::optional<std::pair<OutlineItem, int>> proposedDrop(const QPoint& position);
    Qt::DropAction validate(QDropEvent* event, std::unique_ptr<DropInfo>& info,
                            std::unique_ptr<Pasteboard>& pasteboard);
    void applyColumnState();

    OutlineModel* m_model = nullptr;
    OutlineDataSource* m_dataSource = nullptr;
    OutlineViewDelegate* m_delegate = nullptr;
    QList<TableColumn> m_columns;
    QList<SortDescriptor> m_sortDescriptors;
    QString m_autosaveName;
    bool m_autosaveColumns = false;
    bool m_autosaveExpanded = false;
    bool m_restoring = false;

    std::vector<OutlineModel::Node*> m_rows;
    bool m_rowsValid = false;
    QSet<const OutlineModel::Node*> m_expanded;
    bool m_silentSelection = false;
    bool m_silentExpansion = false;

    int m_clickedRow = -1;
    int m_clickedColumn = -1;
    QString m_doubleAction;
    Responder* m_doubleTarget = nullptr;
    QPointer<Menu> m_menu;
    Qt::DropActions m_localDragMask = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    Qt::DropActions m_externalDragMask = Qt::CopyAction;
    GridStyle m_gridStyle = GridStyle::none;
    QColor m_gridColor;
    bool m_gridInEmptyRows = false;
    int m_rowHeight = 0;
    std::optional<std::pair<OutlineItem, int>> m_dropTarget;
    ItemIdentity m_identity;
};

} // namespace platform::ui
