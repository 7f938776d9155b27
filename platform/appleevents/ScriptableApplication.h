#pragma once

#include "platform/appleevents/AppleEvent.h"
#include "platform/appleevents/ScriptableObject.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>

namespace platform::appleevents {

// An application of the in-memory backend: an object model under its
// application object, command handlers, how long it takes to answer, and the
// answer it gives to the automation-consent query.
class ScriptableApplication {
public:
    using CommandHandler = std::function<Reply(const std::optional<Value>& directParameter)>;

    ScriptableApplication(const QString& identifier, pid_t processIdentifier);

    const QString& identifier() const { return m_identifier; }
    pid_t processIdentifier() const { return m_pid; }
    const ScriptableObject::Pointer& root() const { return m_root; }

    void setCommandHandler(FourCharCode eventClass, FourCharCode eventId, CommandHandler handler);
    // Every answer comes this late; an answer later than the event's time-out is
    // never seen (the event times out).
    void setResponseDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    std::chrono::milliseconds responseDelay() const { return m_delay; }
    void setAutomationConsent(int status) { m_consent = status; }
    int automationConsent() const { return m_consent; }

    // Answers one event (without the delay).
    Reply handle(const AppleEvent& event) const;
    // The events received so far, in order.
    QList<AppleEvent> receivedEvents() const;
    void recordEvent(const AppleEvent& event);

private:
    Reply resolve(const ObjectLocator& specifier) const;

    QString m_identifier;
    pid_t m_pid;
    ScriptableObject::Pointer m_root;
    QList<std::pair<std::pair<FourCharCode, FourCharCode>, CommandHandler>> m_handlers;
    std::chrono::milliseconds m_delay{0};
    int m_consent = errors::noError;
    mutable QMutex m_mutex;
    QList<AppleEvent> m_received;
};

} // namespace platform::appleevents
