#include "platform/appleevents/Backend.h"

#include "platform/appleevents/LinuxBackend.h"

#include <QMutex>

#include <atomic>

namespace platform::appleevents {

namespace {

QMutex backendMutex;
std::shared_ptr<Backend> currentBackend;
// As long as the session bus waits by default for a method reply.
std::atomic<qint64> defaultTimeoutMs{25000};

} // namespace

QString Address::description() const
{
    if (processIdentifier) return QStringLiteral("pid %1").arg(*processIdentifier);
    return identifier.value_or(QString());
}

Backend::~Backend() = default;

std::shared_ptr<Backend> backend()
{
    QMutexLocker locker(&backendMutex);
    if (!currentBackend) currentBackend = std::make_shared<LinuxBackend>();
    return currentBackend;
}

void setBackend(std::shared_ptr<Backend> backend)
{
    QMutexLocker locker(&backendMutex);
    currentBackend = std::move(backend);
}

std::chrono::milliseconds defaultTimeout()
{
    return std::chrono::milliseconds(defaultTimeoutMs.load());
}

void setDefaultTimeout(std::chrono::milliseconds timeout)
{
    defaultTimeoutMs.store(timeout.count());
}

} // namespace platform::appleevents
