#include "platform/ui/Menu.h"

#include "platform/ui/Application.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace platform::ui {

Menu::Menu(const QString& title) : m_title(title) {}

Menu::~Menu()
{
    // The items go with the QObject children; the mirror must not outlive them.
    m_actions.clear();
    m_qmenu.reset();
}

void Menu::setTitle(const QString& title)
{
    m_title = title;
    if (m_qmenu) m_qmenu->setTitle(title);
}

MenuItem* Menu::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

int Menu::indexOfItem(const MenuItem* item) const
{
    return static_cast<int>(m_items.indexOf(const_cast<MenuItem*>(item)));
}

MenuItem* Menu::itemWithTag(qint64 tag) const
{
    for (MenuItem* item : m_items)
        if (item->tag() == tag) return item;
    return nullptr;
}

MenuItem* Menu::itemWithTitle(const QString& title) const
{
    for (MenuItem* item : m_items)
        if (item->title() == title) return item;
    return nullptr;
}

MenuItem* Menu::itemWithAction(const QString& action) const
{
    for (MenuItem* item : m_items) {
        if (item->action() == action) return item;
        if (item->submenu())
            if (MenuItem* found = item->submenu()->itemWithAction(action)) return found;
    }
    return nullptr;
}

void Menu::addItem(MenuItem* item)
{
    insertItem(item, numberOfItems());
}

MenuItem* Menu::addItem(const QString& title, const QString& action, const QString& keyEquivalent)
{
    auto* item = new MenuItem(title, action, keyEquivalent);
    addItem(item);
    return item;
}

void Menu::insertItem(MenuItem* item, int index)
{
    if (!item) return;
    if (Menu* previous = item->menu(); previous && previous != this) {
        previous->m_items.removeAll(item);
        previous->rebuildMirror();
        Q_EMIT previous->itemsChanged();
    }
    m_items.removeAll(item);
    if (index < 0 || index > m_items.size()) index = numberOfItems();
    m_items.insert(index, item);
    adopt(item);
    rebuildMirror();
    Q_EMIT itemsChanged();
}

void Menu::adopt(MenuItem* item)
{
    item->setParent(this);
    disconnect(item, &MenuItem::changed, this, nullptr);
    connect(item, &MenuItem::changed, this, [this, item] { itemChanged(item); });
}

void Menu::removeItem(MenuItem* item)
{
    if (!m_items.removeAll(item)) return;
    m_actions.remove(item);
    delete item;
    rebuildMirror();
    Q_EMIT itemsChanged();
}

void Menu::removeItemAt(int index)
{
    removeItem(itemAt(index));
}

void Menu::removeAllItems()
{
    const QList<MenuItem*> items = std::exchange(m_items, {});
    m_actions.clear();
    qDeleteAll(items);
    rebuildMirror();
    Q_EMIT itemsChanged();
}

void Menu::update()
{
    if (!m_autoenablesItems) return;
    const Application* app = Application::shared();
    // A copy: validation may insert or remove items.
    const QList<MenuItem*> items = m_items;
    for (MenuItem* item : items) {
        if (!m_items.contains(item) || item->isSeparatorItem()) continue;
        if (item->action().isEmpty()) {
            item->setEnabled(item->hasSubmenu());
            continue;
        }
        item->setEnabled(app && app->validateMenuItem(*item));
    }
}

void Menu::willOpen()
{
    if (m_delegate) m_delegate->menuNeedsUpdate(*this);
    m_open = true;
    if (m_delegate) m_delegate->menuWillOpen(*this);
    update();
}

void Menu::didClose()
{
    if (!m_open) return;
    m_open = false;
    if (m_delegate) m_delegate->menuDidClose(*this);
}

bool Menu::performActionForItem(MenuItem* item)
{
    if (!item || !m_items.contains(item)) return false;
    if (item->isSeparatorItem() || item->isHidden() || !item->isEnabled()) return false;
    if (item->action().isEmpty()) return false;
    Application* app = Application::shared();
    return app && app->sendAction(item->action(), item->target(), item);
}

MenuItem* Menu::supermenuItem() const
{
    return qobject_cast<MenuItem*>(parent());
}

QMenu* Menu::qMenu()
{
    if (!m_qmenu) {
        m_qmenu = std::make_unique<QMenu>(m_title);
        // Qt may show a menu whose actions change while it opens; the model is
        // validated and copied into it just before.
        connect(m_qmenu.get(), &QMenu::aboutToShow, this, [this] { willOpen(); });
        connect(m_qmenu.get(), &QMenu::aboutToHide, this, [this] { didClose(); });
        rebuildMirror();
    }
    return m_qmenu.get();
}

void Menu::itemChanged(MenuItem* item)
{
    if (!m_qmenu) return;
    QAction* action = m_actions.value(item);
    // Showing, hiding or swapping a submenu changes the structure.
    if (!action || item->isHidden() || (item->submenu() != nullptr) != (action->menu() != nullptr)) {
        rebuildMirror();
        return;
    }
    applyToAction(*item, *action);
}

void Menu::rebuildMirror()
{
    if (!m_qmenu) return;
    m_qmenu->clear();
    m_actions.clear();
    for (MenuItem* item : std::as_const(m_items)) {
        if (item->isHidden()) continue;
        QAction* action = nullptr;
        if (item->isSeparatorItem()) {
            action = m_qmenu->addSeparator();
        } else if (item->submenu()) {
            action = m_qmenu->addMenu(item->submenu()->qMenu());
        } else {
            action = m_qmenu->addAction(QString());
            connect(action, &QAction::triggered, this, [this, item] { performActionForItem(item); });
        }
        m_actions.insert(item, action);
        if (!item->isSeparatorItem()) applyToAction(*item, *action);
    }
}

void Menu::applyToAction(const MenuItem& item, QAction& action) const
{
    // Titles are shown as they are; "&" would otherwise mark a mnemonic.
    QString text = item.title();
    action.setText(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
    action.setEnabled(item.isEnabled());
    action.setIcon(item.image());
    action.setToolTip(item.toolTip());
    // QAction has no third state: mixed shows as checked.
    action.setCheckable(item.state() != MenuItem::State::off);
    action.setChecked(item.state() != MenuItem::State::off);
    QKeySequence shortcut;
    if (!item.keyEquivalent().isEmpty()) {
        const QKeySequence key = QKeySequence::fromString(item.keyEquivalent(), QKeySequence::PortableText);
        if (key.count() > 0)
            shortcut = QKeySequence(QKeyCombination(item.keyEquivalentModifierMask(), key[0].key()));
    }
    action.setShortcut(shortcut);
    action.setShortcutVisibleInContextMenu(true);
}

} // namespace platform::ui

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_Menu.cpp"
