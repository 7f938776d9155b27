#include "platform/ui/Responder.h"

#include "platform/ui/Application.h"

namespace platform::ui {

Responder::~Responder()
{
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

void Responder::addAction(const QString& actionName, ActionHandler handler)
{
    m_actions.insert(actionName, std::move(handler));
}

void Responder::removeAction(const QString& actionName)
{
    m_actions.remove(actionName);
}

}  // namespace platform::ui
