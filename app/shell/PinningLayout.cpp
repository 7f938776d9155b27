#include "app/shell/PinningLayout.h"

#include <QWidget>

#include <cmath>

namespace {

int wholeInset(double inset)
{
    // Geometry takes no NaN or infinite length.
    return std::isfinite(inset) ? static_cast<int>(std::lround(inset)) : 0;
}

// Origin and length along one axis of a box from low to high.
std::pair<int, int> placeOnAxis(int low, int high, bool pinLow, bool pinHigh, int insetLow, int insetHigh,
                                int hint, int current)
{
    if (pinLow && pinHigh) return {low + insetLow, std::max(0, high - low - insetLow - insetHigh)};
    if (pinLow) return {low + insetLow, hint};
    if (pinHigh) return {high - insetHigh - hint, hint};
    return {current, hint};
}

} // namespace

PinningLayout::PinningLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

PinningLayout::~PinningLayout()
{
    for (const Entry& entry : m_entries)
        delete entry.item;
}

void PinningLayout::pin(QWidget* view, PinnedEdges edges, EdgeInsets insets)
{
    for (Entry& entry : m_entries) {
        if (entry.item->widget() == view) {
            entry.edges = edges;
            entry.insets = insets;
            invalidate();
            return;
        }
    }
    addChildWidget(view);
    m_entries.push_back({new QWidgetItem(view), edges, insets});
    invalidate();
}

void PinningLayout::addItem(QLayoutItem* item)
{
    m_entries.push_back({item, {}, {}});
}

int PinningLayout::count() const
{
    return static_cast<int>(m_entries.size());
}

QLayoutItem* PinningLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_entries[static_cast<std::size_t>(index)].item : nullptr;
}

QLayoutItem* PinningLayout::takeAt(int index)
{
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = m_entries[static_cast<std::size_t>(index)].item;
    m_entries.erase(m_entries.begin() + index);
    return item;
}

QSize PinningLayout::sizeHint() const
{
    QSize size;
    for (const Entry& entry : m_entries) {
        const QSize hint = entry.item->sizeHint();
        const int width = hint.width() + wholeInset(entry.insets.left) + wholeInset(entry.insets.right);
        const int height = hint.height() + wholeInset(entry.insets.top) + wholeInset(entry.insets.bottom);
        size = size.expandedTo(QSize(width, height));
    }
    return size;
}

QSize PinningLayout::minimumSize() const
{
    // A view pinned at both ends of an axis may shrink to its minimum there; along
    // any other axis it keeps its size hint. Either way the parent must hold it.
    QSize size(0, 0);
    for (const Entry& entry : m_entries) {
        const QSize minimum = entry.item->minimumSize();
        const QSize hint = entry.item->sizeHint();
        const bool bothX =
            entry.edges.testFlag(PinnedEdge::Leading) && entry.edges.testFlag(PinnedEdge::Trailing);
        const bool bothY = entry.edges.testFlag(PinnedEdge::Top) && entry.edges.testFlag(PinnedEdge::Bottom);
        const int width = (bothX ? minimum.width() : hint.width()) + wholeInset(entry.insets.left) +
                          wholeInset(entry.insets.right);
        const int height = (bothY ? minimum.height() : hint.height()) + wholeInset(entry.insets.top) +
                           wholeInset(entry.insets.bottom);
        size = size.expandedTo(QSize(width, height));
    }
    return size;
}

bool PinningLayout::hasHeightForWidth() const
{
    for (const Entry& entry : m_entries)
        if (entry.item->hasHeightForWidth()) return true;
    return false;
}

int PinningLayout::heightForWidth(int width) const
{
    // Text that wraps grows taller as the parent narrows.
    int height = 0;
    for (const Entry& entry : m_entries) {
        const int inner = std::max(0, width - wholeInset(entry.insets.left) - wholeInset(entry.insets.right));
        const int own = entry.item->hasHeightForWidth() ? entry.item->heightForWidth(inner)
                                                        : entry.item->sizeHint().height();
        height = std::max(height, own + wholeInset(entry.insets.top) + wholeInset(entry.insets.bottom));
    }
    return height;
}

void PinningLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    for (const Entry& entry : m_entries) {
        QWidget* view = entry.item->widget();
        const QSize hint = entry.item->sizeHint().expandedTo(QSize(0, 0));
        const QRect current = view ? view->geometry() : QRect();
        // Leading is the left edge in a left-to-right parent, the right edge otherwise.
        const bool rtl = parentWidget() && parentWidget()->isRightToLeft();
        const bool pinLeft = entry.edges.testFlag(rtl ? PinnedEdge::Trailing : PinnedEdge::Leading);
        const bool pinRight = entry.edges.testFlag(rtl ? PinnedEdge::Leading : PinnedEdge::Trailing);
        const auto [x, width] = placeOnAxis(rect.left(), rect.left() + rect.width(), pinLeft, pinRight,
                                            wholeInset(entry.insets.left), wholeInset(entry.insets.right),
                                            hint.width(), current.x());
        const auto [y, height] =
            placeOnAxis(rect.top(), rect.top() + rect.height(), entry.edges.testFlag(PinnedEdge::Top),
                        entry.edges.testFlag(PinnedEdge::Bottom), wholeInset(entry.insets.top),
                        wholeInset(entry.insets.bottom), hint.height(), current.y());
        entry.item->setGeometry(QRect(x, y, width, height));
    }
}
