#pragma once

#include <QList>
#include <QObject>

namespace platform::ui {

class StatusItem;

// The system status bar: the tray of the desktop, or a model of it when there is
// none (offscreen tests).
class StatusBar : public QObject {
    Q_OBJECT

public:
    static StatusBar& systemStatusBar();

    // A new item, owned by the bar until removed.
    StatusItem* statusItemWithLength(double length);
    // Takes the item off the tray at once and deletes it on the next turn of the
    // event loop.
    void removeStatusItem(StatusItem* item);
    QList<StatusItem*> items() const { return m_items; }

    // Whether the desktop has a tray to show items in. Items made without one
    // appear in the tray when it comes.
    static bool isTrayAvailable();

private:
    StatusBar() = default;
    QList<StatusItem*> m_items;
};

} // namespace platform::ui
