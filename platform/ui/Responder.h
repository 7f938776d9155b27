#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QObject;

namespace platform::ui {

class MenuItem;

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

protected:
    void addAction(const QString& actionName, ActionHandler handler);
    void removeAction(const QString& actionName);

private:
    Responder* m_nextResponder = nullptr;
    QHash<QString, ActionHandler> m_actions;
};

}  // namespace platform::ui
