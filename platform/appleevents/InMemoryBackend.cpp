#include "platform/appleevents/InMemoryBackend.h"

#include <QThread>

namespace platform::appleevents {

void InMemoryBackend::addApplication(std::shared_ptr<ScriptableApplication> application)
{
    QMutexLocker locker(&m_mutex);
    m_applications.append(std::move(application));
}

void InMemoryBackend::removeApplication(pid_t processIdentifier)
{
    QMutexLocker locker(&m_mutex);
    m_applications.removeIf([&](const auto& app) { return app->processIdentifier() == processIdentifier; });
}

std::shared_ptr<ScriptableApplication> InMemoryBackend::application(const Address& address) const
{
    QMutexLocker locker(&m_mutex);
    for (const auto& app : m_applications) {
        if (address.processIdentifier && app->processIdentifier() == *address.processIdentifier) return app;
        if (!address.processIdentifier && address.identifier && app->identifier() == *address.identifier)
            return app;
    }
    return nullptr;
}

void InMemoryBackend::setConsentQueryHook(std::function<void(const QString&)> hook)
{
    QMutexLocker locker(&m_mutex);
    m_consentHook = std::move(hook);
}

QStringList InMemoryBackend::consentQueries() const
{
    QMutexLocker locker(&m_mutex);
    return m_consentQueries;
}

bool InMemoryBackend::isRunning(const Address& address)
{
    return application(address) != nullptr;
}

Reply InMemoryBackend::send(const Address& address, const AppleEvent& event,
                            std::chrono::milliseconds timeout)
{
    const auto app = application(address);
    if (!app) return Reply::failure(errors::processNotFound);
    app->recordEvent(event);
    const auto delay = app->responseDelay();
    if (delay > timeout) {
        QThread::msleep(static_cast<unsigned long>(timeout.count()));
        return Reply::failure(errors::timedOut);
    }
    if (delay.count() > 0) QThread::msleep(static_cast<unsigned long>(delay.count()));
    return app->handle(event);
}

int InMemoryBackend::automationConsent(const QString& identifier, FourCharCode, FourCharCode, bool)
{
    std::function<void(const QString&)> hook;
    {
        QMutexLocker locker(&m_mutex);
        m_consentQueries.append(identifier);
        hook = m_consentHook;
    }
    if (hook) hook(identifier);
    const auto app = application(Address::ofIdentifier(identifier));
    if (!app) return errors::processNotFound;
    return app->automationConsent();
}

} // namespace platform::appleevents
