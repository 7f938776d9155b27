#include "platform/ui/TrackingSeparatorToolbarItem.h"

#include "platform/ui/SplitView.h"

#include <QEvent>
#include <QWidget>

namespace platform::ui {

TrackingSeparatorToolbarItem::TrackingSeparatorToolbarItem(const QString& identifier, SplitView* splitView,
                                                           int dividerIndex, QObject* parent)
    : ToolbarItem(identifier, parent), m_splitView(splitView), m_dividerIndex(dividerIndex)
{
    if (splitView) {
        connect(splitView, &QSplitter::splitterMoved, this, &TrackingSeparatorToolbarItem::updateWidth);
        splitView->installEventFilter(this);
    }
    hostWidget()->installEventFilter(this);
}

void TrackingSeparatorToolbarItem::updateWidth()
{
    QWidget* host = hostWidget();
    int width = 0;
    if (m_splitView && host->isVisible()) {
        const int divider = m_splitView->dividerPosition(m_dividerIndex);
        if (divider >= 0) {
            const QPoint dividerInWindow = m_splitView->mapTo(m_splitView->window(), QPoint(divider, 0));
            const QPoint hostInWindow = host->mapTo(host->window(), QPoint(0, 0));
            if (m_splitView->window() == host->window())
                width = qMax(0, dividerInWindow.x() - hostInWindow.x());
        }
    }
    if (host->minimumWidth() != width || host->maximumWidth() != width) host->setFixedWidth(width);
}

bool TrackingSeparatorToolbarItem::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::Move)
        if (watched == m_splitView || watched == hostWidget()) updateWidth();
    return ToolbarItem::eventFilter(watched, event);
}

} // namespace platform::ui
