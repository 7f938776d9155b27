#pragma once

#include "platform/ui/Pasteboard.h"
#include "platform/ui/TableColumn.h"

#include <QList>
#include <QObject>
#include <QVariant>

#include <vector>

namespace platform::ui {

class OutlineView;

// An item of an outline: an object of the data source, compared by identity; null
// stands for the invisible root. The data source keeps its items alive until the
// next reload.
using OutlineItem = const void*;

// What a drag over the outline brings and where it would land. Validation may
// retarget the drop: onto an item (child index -1) or above the child at an index
// of an item (null for the root; the index equal to the count for after the last).
class DropInfo {
public:
    DropInfo(const Pasteboard& pasteboard, Qt::DropActions sourceOperationMask, const QObject* draggingSource,
             OutlineItem item, int childIndex)
        : m_pasteboard(pasteboard), m_mask(sourceOperationMask), m_source(draggingSource), m_item(item),
          m_childIndex(childIndex)
    {
    }

    const Pasteboard& pasteboard() const { return m_pasteboard; }
    Qt::DropActions sourceOperationMask() const { return m_mask; }
    // The view the drag started in when it is of this program; otherwise null.
    const QObject* draggingSource() const { return m_source; }

    OutlineItem dropItem() const { return m_item; }
    int dropChildIndex() const { return m_childIndex; }
    void setDropItem(OutlineItem item, int childIndex)
    {
        m_item = item;
        m_childIndex = childIndex;
    }

private:
    const Pasteboard& m_pasteboard;
    Qt::DropActions m_mask;
    const QObject* m_source;
    OutlineItem m_item;
    int m_childIndex;
};

// Feeds an OutlineView (a table is an outline whose items have no children). Only
// the first two operations are required.
class OutlineDataSource {
public:
    virtual ~OutlineDataSource() = default;

    virtual int numberOfChildren(OutlineView& view, OutlineItem item) = 0;
    virtual OutlineItem child(OutlineView& view, int index, OutlineItem item) = 0;
    // All children at once, for a source that has them at hand: appends them and
    // answers true. The outline then asks neither numberOfChildren nor child.
    virtual bool appendChildren(OutlineView&, OutlineItem, std::vector<OutlineItem>&) { return false; }
    virtual bool isItemExpandable(OutlineView& view, OutlineItem item)
    {
        return numberOfChildren(view, item) > 0;
    }

    // A cell's value for a Qt item role (display text, icon, tool tip...).
    virtual QVariant objectValue(OutlineView&, const QString& /*column*/, OutlineItem, int /*role*/)
    {
        return {};
    }
    // An edited cell; false refuses the edit.
    virtual bool setObjectValue(OutlineView&, const QVariant&, const QString& /*column*/, OutlineItem)
    {
        return false;
    }

    virtual void sortDescriptorsDidChange(OutlineView&, const QList<SortDescriptor>& /*oldDescriptors*/) {}

    // Dragging: writes the items and answers whether the drag may start.
    virtual bool writeItems(OutlineView&, const QList<OutlineItem>&, Pasteboard&) { return false; }
    // The operation a drop would perform (IgnoreAction refuses); may retarget it.
    virtual Qt::DropAction validateDrop(OutlineView&, DropInfo&) { return Qt::IgnoreAction; }
    // Performs the drop at its (validated) target; false when nothing was done.
    virtual bool acceptDrop(OutlineView&, const DropInfo&) { return false; }

    // Expanded items kept across launches, as values the user defaults can hold.
    virtual OutlineItem itemForPersistentObject(OutlineView&, const QVariant&) { return nullptr; }
    virtual QVariant persistentObjectForItem(OutlineView&, OutlineItem) { return {}; }
};

} // namespace platform::ui
