#pragma once

#include "platform/appleevents/AppleEvent.h"
#include "platform/appleevents/FourCharCode.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>

namespace platform::appleevents {

// Which application an event goes to: by process id or by identifier (the
// bundle identifier, on Linux the desktop-entry id).
struct Address {
    std::optional<pid_t> processIdentifier;
    std::optional<QString> identifier;

    static Address ofProcess(pid_t pid) { return {pid, std::nullopt}; }
    static Address ofIdentifier(const QString& id) { return {std::nullopt, id}; }
    QString description() const;
};

// Where events go. The in-memory backend serves tests; the Linux backend reaches
// applications over the session bus. Backends never launch an application.
// send() may block up to the time-out; automationConsent() may be called from any thread.
class Backend {
public:
    virtual ~Backend();
    virtual bool isRunning(const Address& address) = 0;
    virtual Reply send(const Address& address, const AppleEvent& event,
                       std::chrono::milliseconds timeout) = 0;
    // Whether events of this class and id may go to the application with this
    // identifier: 0, errors::notPermitted, errors::wouldRequireConsent,
    // errors::processNotFound or another error.
    virtual int automationConsent(const QString& identifier, FourCharCode eventClass, FourCharCode eventId,
                                  bool askUserIfNeeded) = 0;
};

// The backend events go to; the Linux backend until one is set.
std::shared_ptr<Backend> backend();
void setBackend(std::shared_ptr<Backend> backend);

// The time-out of every event that does not name its own (tests shorten it).
std::chrono::milliseconds defaultTimeout();
void setDefaultTimeout(std::chrono::milliseconds timeout);

} // namespace platform::appleevents
