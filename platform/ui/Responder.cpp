#include "platform/ui/Responder.h"

#include "platform/ui/Application.h"

#include <QHash>
#include <QObject>
#include <QWidget>

namespace platform::ui {

namespace {
QHash<const QWidget*, Responder*>& widgetOwners()
{
    static QHash<const QWidget*, Responder*> owners;
    return owners;
}
} // namespace

Responder::~Responder()
{
    QHash<const QWidget*, Responder*>& owners = widgetOwners();
    for (auto it = owners.begin(); it != owners.end();)
        it = it.value() == this ? owners.erase(it) : std::next(it);
    // A first responder that goes away must not be asked again.
    if (Application* app = Application::shared()) app->responderDestroyed(this);
}

bool Responder::respondsTo(const QString& actionName) const
{
    return m_actions.contains(actionName);
}

bool Responder::perform(const QString& actionName, QObject* sender)
{
    const auto it = m_actions.constFind(actionName);
    if (it == m_actions.constEnd()) return false;
    // A copy, so that a handler may replace its own registration.
    const ActionHandler handler = it.value();
    handler(sender);
    return true;
}

bool Responder::validateMenuItem(MenuItem&)
{
    return true;
}

bool Responder::validateToolbarItem(ToolbarItem&)
{
    return true;
}

Responder* Responder::responderForWidget(const QWidget* widget)
{
    const QHash<const QWidget*, Responder*>& owners = widgetOwners();
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (Responder* owner = owners.value(w)) return owner;
    return nullptr;
}

void Responder::setResponderWidget(QWidget* widget)
{
    if (!widget) return;
    QHash<const QWidget*, Responder*>& owners = widgetOwners();
    owners.insert(widget, this);
    QObject::connect(widget, &QObject::destroyed, [widget] { widgetOwners().remove(widget); });
}

void Responder::addAction(const QString& actionName, ActionHandler handler)
{
    m_actions.insert(actionName, std::move(handler));
}

void Responder::removeAction(const QString& actionName)
{
    m_actions.remove(actionName);
}

} // namespace platform::ui
