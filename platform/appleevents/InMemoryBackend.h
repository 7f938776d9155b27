#pragma once

#include "platform/appleevents/Backend.h"
#include "platform/appleevents/ScriptableApplication.h"

#include <QList>
#include <QMutex>

#include <functional>
#include <memory>

namespace platform::appleevents {

// Scriptable applications that live in this process, for tests. An application
// is running while it is added; events to others fail with errors::processNotFound.
class InMemoryBackend : public Backend {
public:
    void addApplication(std::shared_ptr<ScriptableApplication> application);
    // The application quits.
    void removeApplication(pid_t processIdentifier);
    std::shared_ptr<ScriptableApplication> application(const Address& address) const;

    // Called on the querying thread before each consent answer; a test may block
    // in it to keep a query in flight.
    void setConsentQueryHook(std::function<void(const QString& identifier)> hook);
    // The consent queries made so far (their identifiers).
    QStringList consentQueries() const;

    bool isRunning(const Address& address) override;
    Reply send(const Address& address, const AppleEvent& event, std::chrono::milliseconds timeout) override;
    int automationConsent(const QString& identifier, FourCharCode eventClass, FourCharCode eventId,
                          bool askUserIfNeeded) override;

private:
    mutable QMutex m_mutex;
    QList<std::shared_ptr<ScriptableApplication>> m_applications;
    std::function<void(const QString&)> m_consentHook;
    QStringList m_consentQueries;
};

} // namespace platform::appleevents
