#include "platform/ui/SplitView.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/SplitViewItem.h"
#include "platform/ui/ViewController.h"

#include <QMouseEvent>
#include <QSplitterHandle>
#include <QVariantList>

namespace platform::ui {

namespace {

// A divider that ignores the mouse while its split view says it is not draggable.
class SplitViewHandle : public QSplitterHandle {
public:
    SplitViewHandle(Qt::Orientation orientation, SplitView* parent) : QSplitterHandle(orientation, parent) {}

protected:
    bool draggable() const
    {
        auto* view = static_cast<SplitView*>(splitter());
        return view->isDividerDraggable(view->indexOf(const_cast<SplitViewHandle*>(this)) - 1);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (draggable())
            QSplitterHandle::mousePressEvent(event);
        else
            event->ignore();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (draggable())
            QSplitterHandle::mouseMoveEvent(event);
        else
            event->ignore();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (draggable())
            QSplitterHandle::mouseReleaseEvent(event);
        else
            event->ignore();
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::HoverMove)
            setCursor(draggable() ? (orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor)
                                  : Qt::ArrowCursor);
        return QSplitterHandle::event(event);
    }
};

} // namespace

SplitView::SplitView(QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    setChildrenCollapsible(false);
    m_defaultHandleWidth = handleWidth();
    connect(this, &QSplitter::splitterMoved, this, &SplitView::userMovedDivider);
}

SplitView::~SplitView()
{
    for (const QPointer<SplitViewItem>& item : std::as_const(m_items))
        if (item && item->m_splitView == this) item->m_splitView = nullptr;
}

QList<SplitViewItem*> SplitView::items() const
{
    QList<SplitViewItem*> items;
    for (const QPointer<SplitViewItem>& item : m_items)
        if (item) items.append(item);
    return items;
}

int SplitView::indexOfItem(const SplitViewItem* item) const
{
    return static_cast<int>(items().indexOf(const_cast<SplitViewItem*>(item)));
}

void SplitView::insertItem(SplitViewItem* item, int index)
{
    if (!item || !item->viewController() || indexOfItem(item) >= 0) return;
    m_items.removeAll(nullptr);
    if (index < 0 || index > m_items.size()) index = static_cast<int>(m_items.size());
    m_items.insert(index, item);
    item->m_splitView = this;
    QSplitter::insertWidget(index, item->viewController()->view());
    applyItem(item);
    if (item->isCollapsed()) {
        item->m_collapsed = false;
        setItemCollapsed(item, true);
    }
}

void SplitView::removeItem(SplitViewItem* item)
{
    const int index = indexOfItem(item);
    if (index < 0) return;
    m_items.removeAll(item);
    item->m_splitView = nullptr;
    if (ViewController* controller = item->viewController(); controller && controller->isViewLoaded())
        controller->view()->setParent(nullptr);
}

void SplitView::itemChanged(SplitViewItem* item)
{
    applyItem(item);
}

void SplitView::applyItem(SplitViewItem* item)
{
    const int index = indexOfItem(item);
    if (index < 0) return;
    QWidget* pane = widget(index);
    if (orientation() == Qt::Horizontal)
        pane->setMinimumWidth(item->minimumThickness());
    else
        pane->setMinimumHeight(item->minimumThickness());
    setCollapsible(index, item->canCollapse());
}

void SplitView::setItemCollapsed(SplitViewItem* item, bool collapsed)
{
    const int index = indexOfItem(item);
    if (index < 0 || item->m_collapsed == collapsed) return;
    QWidget* pane = widget(index);
    QList<int> thicknesses = sizes();

    if (collapsed) {
        // Before the split is laid out its sizes mean nothing.
        if (isVisible() && !pane->isHidden() && thicknesses.value(index) > 0)
            item->m_lastThickness = thicknesses.at(index);
        if (item->canCollapse()) {
            // Collapsed to the edge: the user can drag it back out.
            const int neighbour = index + 1 < thicknesses.size() ? index + 1 : index - 1;
            if (neighbour >= 0) thicknesses[neighbour] += thicknesses.at(index);
            thicknesses[index] = 0;
            setSizes(thicknesses);
        } else {
            pane->hide();
        }
    } else {
        pane->show();
        thicknesses = sizes();
        // A pane that never had a thickness (collapsed before it was laid out) comes
        // out at the size it asks for.
        const int natural =
            orientation() == Qt::Horizontal ? pane->sizeHint().width() : pane->sizeHint().height();
        const int wanted = qMax(
            qMax(item->m_lastThickness > 0 ? item->m_lastThickness : natural, item->minimumThickness()), 1);
        int largest = -1;
        for (int i = 0; i < thicknesses.size(); ++i)
            if (i != index && (largest < 0 || thicknesses.at(i) > thicknesses.at(largest))) largest = i;
        if (largest >= 0 && thicknesses.value(index) < wanted) {
            thicknesses[largest] = qMax(0, thicknesses.at(largest) - (wanted - thicknesses.at(index)));
            thicknesses[index] = wanted;
            setSizes(thicknesses);
        }
    }
    item->m_collapsed = collapsed;
    Q_EMIT item->collapsedChanged(collapsed);
}

void SplitView::setDividerDraggable(int index, bool draggable)
{
    if (draggable)
        m_fixedDividers.remove(index);
    else
        m_fixedDividers.insert(index);
}

void SplitView::setOverrideDividerThickness(std::optional<int> thickness)
{
    m_overrideDividerThickness = thickness;
    setHandleWidth(thickness ? qMax(0, *thickness) : m_defaultHandleWidth);
}

int SplitView::dividerPosition(int index) const
{
    if (index < 0 || index + 1 >= count()) return -1;
    const QSplitterHandle* divider = handle(index + 1);
    if (!divider || divider->isHidden()) return -1;
    return orientation() == Qt::Horizontal ? divider->x() : divider->y();
}

QList<int> SplitView::itemThicknesses() const
{
    const QList<int> current = sizes();
    QList<int> thicknesses;
    const QList<SplitViewItem*> all = items();
    for (int i = 0; i < all.size(); ++i)
        thicknesses.append(all.at(i)->isCollapsed() ? all.at(i)->m_lastThickness : current.value(i));
    return thicknesses;
}

QString SplitView::sizesDefaultsKey(const QString& autosaveName)
{
    return QStringLiteral("SplitViewSizes ") + autosaveName;
}

void SplitView::setAutosaveName(const QString& name)
{
    m_autosaveName = name;
}

void SplitView::saveSizes() const
{
    if (m_autosaveName.isEmpty()) return;
    QVariantList stored;
    for (int thickness : itemThicknesses())
        stored.append(qint64(thickness));
    platform::UserDefaults::standard()->set(sizesDefaultsKey(m_autosaveName), stored);
}

bool SplitView::restoreSizes()
{
    if (m_autosaveName.isEmpty()) return false;
    const std::optional<QVariantList> stored =
        platform::UserDefaults::standard()->arrayValue(sizesDefaultsKey(m_autosaveName));
    const QList<SplitViewItem*> all = items();
    if (!stored || stored->size() != all.size()) return false;
    QList<int> saved;
    for (const QVariant& value : *stored) {
        if (value.typeId() != QMetaType::LongLong || value.toLongLong() < 0 || value.toLongLong() > 1'000'000)
            return false;
        saved.append(static_cast<int>(value.toLongLong()));
    }
    return applyThicknesses(saved);
}

bool SplitView::applyThicknesses(const QList<int>& saved)
{
    const QList<SplitViewItem*> all = items();
    if (saved.size() != all.size()) return false;
    // Collapsed panes keep their place for later; the space they leave goes to the
    // thickest pane shown, so that the others get exactly what was saved.
    // The panes' sizes lag behind a pane just hidden until the splitter lays out.
    refresh();
    const QList<int> current = sizes();
    int available = 0;
    for (int i = 0; i < count(); ++i)
        available += widget(i)->isHidden() ? 0 : current.value(i);
    int thickest = -1;
    QList<int> thicknesses;
    for (int i = 0; i < all.size(); ++i) {
        SplitViewItem* item = all.at(i);
        const bool shown = !item->isCollapsed() && !widget(i)->isHidden();
        if (item->isCollapsed()) item->m_lastThickness = saved.at(i);
        thicknesses.append(shown ? qMax(saved.at(i), item->minimumThickness()) : 0);
        if (shown && (thickest < 0 || thicknesses.at(i) > thicknesses.at(thickest))) thickest = i;
    }
    int wanted = 0;
    for (int thickness : std::as_const(thicknesses))
        wanted += thickness;
    if (thickest >= 0 && available > 0)
        thicknesses[thickest] =
            qMax(all.at(thickest)->minimumThickness(), thicknesses.at(thickest) + available - wanted);
    setSizes(thicknesses);
    return true;
}

void SplitView::userMovedDivider()
{
    const QList<int> current = sizes();
    const QList<SplitViewItem*> all = items();
    for (int i = 0; i < all.size(); ++i) {
        SplitViewItem* item = all.at(i);
        if (widget(i)->isHidden()) continue;
        const bool collapsedNow = current.value(i) == 0 && item->canCollapse();
        if (!collapsedNow) item->m_lastThickness = current.value(i);
        if (collapsedNow != item->m_collapsed) {
            item->m_collapsed = collapsedNow;
            Q_EMIT item->collapsedChanged(collapsedNow);
        }
    }
    saveSizes();
}

QSplitterHandle* SplitView::createHandle()
{
    return new SplitViewHandle(orientation(), this);
}

} // namespace platform::ui
