#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace platform::ui {

class MenuItem;
class ToolbarItem;

// One link of the responder chain. Actions are named like selectors
// ("toggleTracking:") and take one argument, the sender (a menu item, a widget or
// none). A responder handles an action when respondsTo() says so; what it cannot
// handle goes on to nextResponder().
//
// Subclasses either register handlers with addAction() or override respondsTo()
// and perform() together. The next responder is not owned; whoever links the
// chain keeps it valid (clear it before the next responder goes away).
class Responder {
public:
    using ActionHandler = std::function<void(QObject* sender)>;

    Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    virtual ~Responder();

    virtual Responder* nextResponder() const { return m_nextResponder; }
    void setNextResponder(Responder* responder) { m_nextResponder = responder; }

    virtual bool respondsTo(const QString& actionName) const;
    // Runs the action; false when this responder does not handle it.
    virtual bool perform(const QString& actionName, QObject* sender);

    // Called for a menu item whose action this responder handles, before its menu
    // shows. May change the item's title, key equivalent, state and hidden flag;
    // the answer says whether the item is enabled.
    virtual bool validateMenuItem(MenuItem& item);
    // The same for a toolbar item, each time the toolbar validates its visible items.
    virtual bool validateToolbarItem(ToolbarItem& item);

    // The responder that owns the widget: the nearest widget at or above it (through
    // parents, then the window it is transient for) that a responder claimed with
    // setResponderWidget(); null when none did. Main thread only.
    static Responder* responderForWidget(const QWidget* widget);

protected:
    // Claims the widget (a view controller's view, a window controller's window).
    // A widget has one owner; the claim ends when either goes away.
    void setResponderWidget(QWidget* widget);

    void addAction(const QString& actionName, ActionHandler handler);
    void removeAction(const QString& actionName);

private:
    Responder* m_nextResponder = nullptr;
    QHash<QString, ActionHandler> m_actions;
};

} // namespace platform::ui
