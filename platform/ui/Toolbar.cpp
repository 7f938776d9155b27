#include "platform/ui/Toolbar.h"

#include "platform/ui/Application.h"
#include "platform/ui/ToolbarItem.h"

#include <QApplication>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>
#include <QWindow>

namespace platform::ui {

Toolbar::Toolbar(const QString& identifier, QObject* parent) : QObject(parent), m_identifier(identifier)
{
    if (Application* app = Application::shared())
        connect(app, &Application::didSendAction, this, &Toolbar::scheduleValidation);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        connect(app, &QApplication::focusChanged, this, &Toolbar::scheduleValidation);
        connect(app, &QGuiApplication::focusWindowChanged, this, &Toolbar::scheduleValidation);
    }
}

Toolbar::~Toolbar()
{
    for (const QPointer<ToolbarItem>& item : std::as_const(m_items))
        if (item) {
            if (m_qToolBar && item->m_widgetAction) m_qToolBar->removeAction(item->m_widgetAction);
            item->setToolbar(nullptr);
        }
    m_items.clear();
    // Items' hosts must leave the QToolBar before it goes.
    m_ownItems.clear();
    delete m_qToolBar.data();
}

void Toolbar::setDelegate(ToolbarDelegate* delegate)
{
    m_delegate = delegate;
    if (!delegate || !m_items.isEmpty()) return;
    for (const QString& identifier : delegate->defaultItemIdentifiers(*this))
        insertItemWithItemIdentifier(identifier, static_cast<int>(m_items.size()));
}

QList<ToolbarItem*> Toolbar::items() const
{
    QList<ToolbarItem*> items;
    for (const QPointer<ToolbarItem>& item : m_items)
        if (item) items.append(item);
    return items;
}

int Toolbar::indexOfItem(const ToolbarItem* item) const
{
    return static_cast<int>(items().indexOf(const_cast<ToolbarItem*>(item)));
}

ToolbarItem* Toolbar::itemWithIdentifier(const QString& identifier) const
{
    for (ToolbarItem* item : items())
        if (item->itemIdentifier() == identifier) return item;
    return nullptr;
}

bool Toolbar::insertItemWithItemIdentifier(const QString& identifier, int index)
{
    ToolbarItem* item = nullptr;
    if (identifier == ToolbarItem::flexibleSpaceIdentifier() ||
        identifier == ToolbarItem::spaceIdentifier()) {
        m_ownItems.push_back(std::make_unique<ToolbarItem>(identifier));
        item = m_ownItems.back().get();
    } else if (m_delegate) {
        item = m_delegate->itemForItemIdentifier(*this, identifier, true);
    }
    if (!item || item->toolbar()) return false;

    m_items.removeAll(nullptr);
    if (index < 0 || index > m_items.size()) index = static_cast<int>(m_items.size());
    m_items.insert(index, item);
    item->setToolbar(this);
    rebuildMirror();
    scheduleValidation();
    Q_EMIT itemsChanged();
    return true;
}

void Toolbar::removeItemAtIndex(int index)
{
    m_items.removeAll(nullptr);
    if (index < 0 || index >= m_items.size()) return;
    ToolbarItem* item = m_items.takeAt(index);
    if (m_qToolBar && item->m_widgetAction) m_qToolBar->removeAction(item->m_widgetAction);
    item->setToolbar(nullptr);
    for (auto it = m_ownItems.begin(); it != m_ownItems.end(); ++it)
        if (it->get() == item) {
            m_ownItems.erase(it);
            break;
        }
    rebuildMirror();
    Q_EMIT itemsChanged();
}

void Toolbar::itemDestroyed(ToolbarItem* item)
{
    if (m_qToolBar && item->m_widgetAction) m_qToolBar->removeAction(item->m_widgetAction);
    m_items.removeAll(item);
    Q_EMIT itemsChanged();
}

void Toolbar::setDisplayMode(DisplayMode mode)
{
    if (mode == m_displayMode) return;
    m_displayMode = mode;
    for (ToolbarItem* item : items())
        item->updateHost();
}

void Toolbar::setVisible(bool visible)
{
    m_visible = visible;
    if (m_qToolBar) m_qToolBar->setVisible(visible);
}

void Toolbar::validateVisibleItems()
{
    m_validationScheduled = false;
    const Application* app = Application::shared();
    for (ToolbarItem* item : items()) {
        if (!item->autovalidates() || item->action().isEmpty()) continue;
        item->setEnabled(app && app->validateToolbarItem(*item));
    }
}

void Toolbar::scheduleValidation()
{
    if (m_validationScheduled) return;
    m_validationScheduled = true;
    QTimer::singleShot(0, this, &Toolbar::validateVisibleItems);
}

QToolBar* Toolbar::qToolBar()
{
    if (!m_qToolBar) {
        m_qToolBar = new QToolBar;
        m_qToolBar->setObjectName(m_identifier);
        m_qToolBar->setMovable(false);
        m_qToolBar->setFloatable(false);
        m_qToolBar->toggleViewAction()->setVisible(false);
        m_qToolBar->setVisible(m_visible);
        rebuildMirror();
    }
    return m_qToolBar;
}

void Toolbar::rebuildMirror()
{
    if (!m_qToolBar) return;
    const QList<QAction*> current = m_qToolBar->actions();
    QList<QAction*> wanted;
    for (ToolbarItem* item : items())
        wanted.append(item->widgetAction());
    if (current == wanted) return;
    for (QAction* action : current)
        m_qToolBar->removeAction(action);
    m_qToolBar->addActions(wanted);
}

} // namespace platform::ui
