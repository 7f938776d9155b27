#include "platform/appleevents/Application.h"

#include "platform/appleevents/EventDeadline.h"

namespace platform::appleevents {

Application::Application(Address address) : m_address(std::move(address)), m_backend(backend()) {}

Application Application::withProcessIdentifier(pid_t pid)
{
    return Application(Address::ofProcess(pid));
}

Application Application::withIdentifier(const QString& identifier)
{
    return Application(Address::ofIdentifier(identifier));
}

bool Application::isRunning() const
{
    return m_backend->isRunning(m_address);
}

Reply Application::get(const ObjectLocator& specifier) const
{
    return send(AppleEvent::get(specifier));
}

Reply Application::sendCommand(FourCharCode eventClass, FourCharCode eventId,
                               std::optional<Value> directParameter) const
{
    return send(AppleEvent{eventClass, eventId, std::move(directParameter)});
}

Reply Application::send(const AppleEvent& event) const
{
    const std::chrono::milliseconds wait = EventDeadline::bound(timeout());
    if (wait <= std::chrono::milliseconds(0)) return Reply::failure(errors::timedOut);
    return m_backend->send(m_address, event, wait);
}

std::chrono::milliseconds Application::timeout() const
{
    return m_timeout.value_or(defaultTimeout());
}

} // namespace platform::appleevents
