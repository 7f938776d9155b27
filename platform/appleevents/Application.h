#pragma once

#include "platform/appleevents/AppleEvent.h"
#include "platform/appleevents/Backend.h"
#include "platform/appleevents/ObjectLocator.h"

#include <chrono>
#include <memory>
#include <optional>

namespace platform::appleevents {

// Another application that events are sent to. An application that has quit is
// never started again: events to it fail with errors::processNotFound. Each call
// is one synchronous event that blocks until the answer or the time-out.
class Application {
public:
    static Application withProcessIdentifier(pid_t pid);
    static Application withIdentifier(const QString& identifier);

    const Address& address() const { return m_address; }
    bool isRunning() const;

    // The value of the object: an object reference when the specifier names an
    // object, the property's value when it names a property, a list for every
    // element; errors::noSuchObject when it does not resolve.
    Reply get(const ObjectLocator& specifier) const;
    Reply sendCommand(FourCharCode eventClass, FourCharCode eventId,
                      std::optional<Value> directParameter = std::nullopt) const;
    Reply send(const AppleEvent& event) const;

    // defaultTimeout() unless set.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const;

private:
    explicit Application(Address address);
    Address m_address;
    std::optional<std::chrono::milliseconds> m_timeout;
    std::shared_ptr<Backend> m_backend;
};

} // namespace platform::appleevents
