#include "app/lists/BadgeOutlineView.h"

#include "app/lists/BadgeOutlineViewDelegate.h"

#include "components/legacy/ZRBadgeOutlineViewRowView.h"
#include "components/legacy/ZRPlusOutlineViewRowView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

BadgeOutlineView::BadgeOutlineView(QWidget* parent) : platform::ui::OutlineView(parent)
{
    setHeaderVisible(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(false);
    auto dirty = [this] {
        m_rowViewsDirty = true;
        viewport()->update();
    };
    connect(outlineModel(), &QAbstractItemModel::modelReset, this, dirty);
    connect(outlineModel(), &QAbstractItemModel::rowsInserted, this, dirty);
    connect(outlineModel(), &QAbstractItemModel::rowsRemoved, this, dirty);
    connect(outlineModel(), &QAbstractItemModel::layoutChanged, this, dirty);
    connect(this, &QTreeView::expanded, this, dirty);
    connect(this, &QTreeView::collapsed, this, dirty);
}

BadgeOutlineView::~BadgeOutlineView() = default;

QRect BadgeOutlineView::frameOfCellAtColumn(int column, int row)
{
    const platform::ui::OutlineItem item = itemAtRow(row);
    if (!item) return {};
    QRect frame = visualRect(outlineModel()->indexFor(outlineModel()->nodeForItem(item), column));
    if (m_badgeDelegate) {
        const QSize accessory = m_badgeDelegate->accessorySizeForRow(row);
        // Scroll bars here never overlap the content, so the badge's width is all.
        if (accessory.width() > 0) frame.setWidth(std::max(0, frame.width() - accessory.width()));
    }
    return frame;
}

void BadgeOutlineView::layoutRowViews()
{
    m_rowViewsDirty = false;
    if (!m_rowViewDelegate) return;
    const int rows = numberOfRows();
    // Rows that stayed keep their row views; only new rows get one.
    for (int row = 0; row < rows; ++row) {
        const platform::ui::OutlineItem item = itemAtRow(row);
        if (!item) continue;
        auto [slot, inserted] = m_rowViews.try_emplace(item);
        if (!inserted) continue;
        slot->second.view = std::make_unique<RowView>(m_rowViewDelegate->rowViewForItem(item));
        slot->second.generation = m_rowViewGeneration;
        ++m_rowViewsMade;
        m_rowViewDelegate->didAddRowView(*slot->second.view, row);
    }
    if (m_rowViews.size() == size_t(rows)) return;
    // Some rows went: drop their row views.
    std::unordered_set<platform::ui::OutlineItem> shown;
    shown.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row)
        shown.insert(itemAtRow(row));
    for (auto it = m_rowViews.begin(); it != m_rowViews.end();)
        it = shown.count(it->first) ? std::next(it) : m_rowViews.erase(it);
}

BadgeOutlineView::RowView* BadgeOutlineView::rowViewAtRow(int row, bool makeIfNecessary)
{
    if (makeIfNecessary && m_rowViewsDirty) layoutRowViews();
    const platform::ui::OutlineItem item = itemAtRow(row);
    if (!item) return nullptr;
    const auto found = m_rowViews.find(item);
    if (found == m_rowViews.end()) return nullptr;
    RowViewSlot& slot = found->second;
    if (slot.generation != m_rowViewGeneration && m_rowViewDelegate) {
        slot.generation = m_rowViewGeneration;
        m_rowViewDelegate->updateRowView(*slot.view, item);
    }
    return slot.view.get();
}

void BadgeOutlineView::setNeedsRowViewUpdates()
{
    ++m_rowViewGeneration;
    viewport()->update();
}

bool BadgeOutlineView::isGroupRow(int row)
{
    const platform::ui::OutlineItem item = itemAtRow(row);
    return item && m_rowViewDelegate && m_rowViewDelegate->isGroupItem(item);
}

void BadgeOutlineView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const int row = rowAtPoint(point);
    if (row >= 0 && event->button() == Qt::LeftButton) {
        if (RowView* view = rowViewAtRow(row, true))
            if (auto* plus = std::get_if<std::unique_ptr<ZelmorLegacy::ZRPlusOutlineViewRowView>>(view))
                if (*plus && (*plus)->handleClick(point, rectOfRow(row))) {
                    event->accept();
                    return;
                }
        // Headers never collapse: a click on their disclosure does nothing.
        if (isGroupRow(row) && point.x() < visualRect(indexAt(point)).left()) {
            event->accept();
            return;
        }
    }
    platform::ui::OutlineView::mousePressEvent(event);
}

void BadgeOutlineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = rowAtPoint(event->position().toPoint());
    if (row >= 0 && isGroupRow(row)) {
        event->accept();
        return;
    }
    platform::ui::OutlineView::mouseDoubleClickEvent(event);
}

void BadgeOutlineView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Minus) && currentIndex().isValid()) {
        const int row = rowOfNode(outlineModel()->nodeFor(currentIndex()));
        if (isGroupRow(row)) {
            event->accept();
            return;
        }
    }
    platform::ui::OutlineView::keyPressEvent(event);
}

void BadgeOutlineView::paintEvent(QPaintEvent* event)
{
    if (m_rowViewsDirty) layoutRowViews();
    platform::ui::OutlineView::paintEvent(event);
}
