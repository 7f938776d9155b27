#include "platform/power/ShutdownWatcher.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace platform::power {

ShutdownWatcher::ShutdownWatcher(QObject* parent) : ShutdownWatcher(QDBusConnection::systemBus(), parent) {}

ShutdownWatcher::ShutdownWatcher(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus)
{
    if (!m_bus.isConnected()) return;
    m_watching = m_bus.connect(serviceName(), objectPath(), interfaceName(),
                               QStringLiteral("PrepareForShutdown"), this, SLOT(onPrepareForShutdown(bool)));
    if (m_watching) takeDelayLock();
}

ShutdownWatcher::~ShutdownWatcher()
{
    if (m_watching)
        m_bus.disconnect(serviceName(), objectPath(), interfaceName(), QStringLiteral("PrepareForShutdown"),
                         this, SLOT(onPrepareForShutdown(bool)));
}

void ShutdownWatcher::takeDelayLock()
{
    if (m_lock.isValid()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), objectPath(), interfaceName(),
                                                       QStringLiteral("Inhibit"));
    call << QStringLiteral("shutdown") << QCoreApplication::applicationName()
         << QStringLiteral("Saving the last seconds of tracking") << QStringLiteral("delay");
    // Asynchronously: a slow logind must not hold up start-up.
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* watcher) {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
        if (reply.isError()) {
            qCInfo(lcZelmor).noquote() << "No shutdown delay lock:" << reply.error().message();
            return;
        }
        m_lock = reply.value();
    });
}

void ShutdownWatcher::releaseDelayLock()
{
    m_lock = QDBusUnixFileDescriptor();
}

void ShutdownWatcher::onPrepareForShutdown(bool starting)
{
    if (!starting) {
        // The shutdown was called off: be ready for the next one.
        takeDelayLock();
        return;
    }
    qCInfo(lcZelmor) << "The system is shutting down";
    Q_EMIT shutdownStarting();
}

} // namespace platform::power

#include "moc_ShutdownWatcher.cpp"
