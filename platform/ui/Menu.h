#pragma once

#include "platform/ui/MenuItem.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QMenu;

namespace platform::ui {

class Menu;

// Told around the opening of a menu, in this order: menuNeedsUpdate, menuWillOpen,
// then the items are validated and the menu shows; menuDidClose after it closed
// (before the chosen item's action is sent).
class MenuDelegate {
public:
    virtual ~MenuDelegate() = default;
    virtual void menuNeedsUpdate(Menu&) {}
    virtual void menuWillOpen(Menu&) {}
    virtual void menuDidClose(Menu&) {}
};

// A menu kept as a model of MenuItems (which tests read) and mirrored into a
// QMenu, created on first use by qMenu(). The menu owns its items.
//
// With autoenablesItems (the default) every item is validated before the menu
// shows: an item with an action is enabled as Application::validateMenuItem()
// answers (false when nobody handles the action); an item without one is enabled
// only when it holds a submenu.
class Menu : public QObject {
    Q_OBJECT

public:
    explicit Menu(const QString& title = {});
    ~Menu() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    QList<MenuItem*> items() const { return m_items; }
    int numberOfItems() const { return static_cast<int>(m_items.size()); }
    MenuItem* itemAt(int index) const;
    int indexOfItem(const MenuItem* item) const;
    MenuItem* itemWithTag(qint64 tag) const;
    MenuItem* itemWithTitle(const QString& title) const;
    // The first item with that action, searching submenus too.
    MenuItem* itemWithAction(const QString& action) const;

    // Takes ownership; an index out of range appends.
    void addItem(MenuItem* item);
    MenuItem* addItem(const QString& title, const QString& action, const QString& keyEquivalent = {});
    void insertItem(MenuItem* item, int index);
    // Removes and deletes the item.
    void removeItem(MenuItem* item);
    void removeItemAt(int index);
    void removeAllItems();

    bool autoenablesItems() const { return m_autoenablesItems; }
    void setAutoenablesItems(bool autoenables) { m_autoenablesItems = autoenables; }

    MenuDelegate* delegate() const { return m_delegate; }
    void setDelegate(MenuDelegate* delegate) { m_delegate = delegate; }

    // Validates the items when the menu auto-enables them.
    void update();

    // The steps of opening and closing; the QMenu mirror runs them, and tests call
    // them to open the menu as a click would.
    void willOpen();
    void didClose();
    bool isOpen() const { return m_open; }

    // Sends the item's action (to its target, else along the responder chain) with
    // the item as sender; nothing for a disabled, hidden or separator item.
    bool performActionForItem(MenuItem* item);

    // The QMenu that shows this menu; owned by it.
    QMenu* qMenu();

    // The menu's parent item when it is a submenu.
    MenuItem* supermenuItem() const;

Q_SIGNALS:
    void itemsChanged();

private:
    void adopt(MenuItem* item);
    void itemChanged(MenuItem* item);
    void rebuildMirror();
    void applyToAction(const MenuItem& item, QAction& action) const;

    QString m_title;
    QList<MenuItem*> m_items;
    bool m_autoenablesItems = true;
    MenuDelegate* m_delegate = nullptr;
    bool m_open = false;
    std::unique_ptr<QMenu> m_qmenu;
    QHash<const MenuItem*, QPointer<QAction>> m_actions;
};

} // namespace platform::ui
