#include "platform/ui/PreferencesWindowController.h"

#include "platform/ui/ToolbarItem.h"
#include "platform/ui/ViewController.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>

namespace platform::ui {

PreferencesWindowController::PreferencesWindowController(const QList<ViewController*>& panes, QObject* parent)
    : WindowController(parent)
{
    for (ViewController* pane : panes)
        if (paneOf(pane)) m_panes.append(pane);
}

PreferencesWindowController::~PreferencesWindowController()
{
    // The panes' views belong to their controllers, not to this window.
    if (m_stack) {
        while (m_stack->count() > 0) {
            QWidget* view = m_stack->widget(0);
            m_stack->removeWidget(view);
            view->hide();
            view->setParent(nullptr);
        }
    }
    qDeleteAll(m_items);
}

PreferencePane* PreferencesWindowController::paneOf(ViewController* controller)
{
    return dynamic_cast<PreferencePane*>(controller);
}

QList<ViewController*> PreferencesWindowController::panes() const
{
    QList<ViewController*> result;
    for (const auto& pane : m_panes)
        if (pane) result.append(pane.data());
    return result;
}

QWidget* PreferencesWindowController::loadWindow()
{
    auto* window = new QMainWindow;
    m_stack = new QStackedWidget(window);
    window->setCentralWidget(m_stack);
    m_toolbar = new Toolbar(QStringLiteral("PreferencesToolbar"), window);
    m_toolbar->setDelegate(this);
    QToolBar* bar = m_toolbar->qToolBar();
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    window->addToolBar(Qt::TopToolBarArea, bar);
    m_toolbar->setVisible(!(hidesToolbarForSingleItem && m_panes.size() <= 1));
    return window;
}

QStringList PreferencesWindowController::defaultItemIdentifiers(Toolbar&)
{
    QStringList identifiers;
    for (const auto& pane : m_panes)
        if (pane) identifiers << paneOf(pane)->preferenceIdentifier();
    return identifiers;
}

ToolbarItem* PreferencesWindowController::itemForItemIdentifier(Toolbar&, const QString& identifier, bool)
{
    for (ToolbarItem* item : m_items)
        if (item->itemIdentifier() == identifier) return item;
    if (!paneWithIdentifier(identifier)) return nullptr;
    auto* item = new ToolbarItem(identifier);
    item->setAutovalidates(false);
    QToolButton* button = item->button();
    button->setCheckable(true);
    connect(button, &QToolButton::clicked, this, [this, identifier] {
        selectPane(identifier);
        updateItems();
    });
    m_items.append(item);
    return item;
}

ViewController* PreferencesWindowController::paneWithIdentifier(const QString& identifier) const
{
    if (identifier.isEmpty()) return nullptr;
    for (const auto& pane : m_panes)
        if (pane && paneOf(pane)->preferenceIdentifier() == identifier) return pane.data();
    return nullptr;
}

void PreferencesWindowController::updateItems()
{
    for (ToolbarItem* item : m_items) {
        if (ViewController* pane = paneWithIdentifier(item->itemIdentifier())) {
            item->setLabel(paneOf(pane)->preferenceTitle());
            item->setImage(paneOf(pane)->preferenceIcon());
        }
        if (QToolButton* button = item->button()) button->setChecked(item->itemIdentifier() == m_selected);
    }
}

bool PreferencesWindowController::selectPane(const QString& preferenceIdentifier)
{
    ViewController* pane = paneWithIdentifier(preferenceIdentifier);
    if (!pane) return false;
    QWidget* window = this->window();
    if (m_toolbar && m_toolbar->items().isEmpty()) {
        const QStringList identifiers = defaultItemIdentifiers(*m_toolbar);
        for (int i = 0; i < identifiers.size(); ++i)
            m_toolbar->insertItemWithItemIdentifier(identifiers[i], i);
    }
    QWidget* view = pane->view();
    if (m_stack->indexOf(view) < 0) m_stack->addWidget(view);
    m_stack->setCurrentWidget(view);
    m_selected = preferenceIdentifier;
    window->setWindowTitle(paneOf(pane)->preferenceTitle());
    updateItems();
    return true;
}

void PreferencesWindowController::show(const QString& preferenceIdentifier)
{
    window();
    QString identifier = preferenceIdentifier;
    if (identifier.isEmpty()) identifier = m_selected;
    if (identifier.isEmpty() && !m_panes.isEmpty() && m_panes.first())
        identifier = paneOf(m_panes.first())->preferenceIdentifier();
    // An unknown pane leaves the choice as it was; with none made yet, the first.
    if (!selectPane(identifier) && m_selected.isEmpty() && preferenceIdentifier.isEmpty() &&
        !m_panes.isEmpty())
        selectPane(paneOf(m_panes.first())->preferenceIdentifier());
    const bool first = !m_shownOnce;
    m_shownOnce = true;
    showWindow();
    if (first && centersOnFirstShow) {
        QWidget* w = window();
        if (const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen()) {
            QRect frame = w->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            w->move(frame.topLeft());
        }
    }
}

QUndoStack* PreferencesWindowController::windowWillReturnUndoManager()
{
    return m_undoProvider ? m_undoProvider() : nullptr;
}

} // namespace platform::ui
