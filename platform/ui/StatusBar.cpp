#include "platform/ui/StatusBar.h"

#include "platform/ui/StatusBarTrayWatcher.h"
#include "platform/ui/StatusItem.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>

namespace platform::ui {

StatusBar& StatusBar::systemStatusBar()
{
    static StatusBar* bar = new StatusBar;
    return *bar;
}

StatusItem* StatusBar::statusItemWithLength(double length)
{
    auto* item = new StatusItem(length);
    item->setParent(this);
    m_items.append(item);
    return item;
}

void StatusBar::removeStatusItem(StatusItem* item)
{
    if (!item || !m_items.removeAll(item)) return;
    item->setRemoved();
    item->deleteLater();
}

bool StatusBar::isTrayAvailable()
{
    // Not the toolkit's own answer: asking it before the tray is there would fix
    // its choice of tray for the process.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           StatusBarTrayWatcher::shared().isAvailable();
}

} // namespace platform::ui

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_StatusBar.cpp"
