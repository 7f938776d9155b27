#include "platform/xpc/Listener.h"

#include "platform/foundation/Log.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QPointer>

namespace platform::xpc {

// Receives every message for the object path and hands it to the listener's
// thread at once, so the bus side never waits for the work.
class Listener::BusObject : public QDBusVirtualObject {
public:
    explicit BusObject(Listener* listener) : m_listener(listener) {}

    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        QPointer<Listener> listener = m_listener;
        QMetaObject::invokeMethod(
            listener,
            [listener, message] {
                if (listener) listener->deliver(message);
            },
            Qt::QueuedConnection);
        return true;
    }

    QString introspect(const QString&) const override
    {
        if (!m_listener) return {};
        for (const auto& peer : m_listener->m_peers) {
            if (peer->exportedInterface()) return peer->exportedInterface()->introspectionXml();
        }
        return {};
    }

private:
    QPointer<Listener> m_listener;
};

Listener::Listener(const QString& serviceName, const QString& objectPath, const QDBusConnection& connection,
                   QObject* parent)
    : QObject(parent), m_serviceName(serviceName), m_objectPath(objectPath), m_connection(connection)
{
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] {
        if (m_unanswered > 0) {
            m_idleTimer.start();
            return;
        }
        Q_EMIT idle();
    });
    m_peerWatcher = new QDBusServiceWatcher(this);
    m_peerWatcher->setConnection(m_connection);
    m_peerWatcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_peerWatcher, &QDBusServiceWatcher::serviceUnregistered, this, &Listener::peerLeft);
}

Listener::~Listener()
{
    invalidate();
    delete m_busObject;
}

bool Listener::resume()
{
    if (m_serving) return true;
    if (!m_connection.isConnected()) {
        qCWarning(lcZelmor) << "Listener: not connected to the bus:" << m_connection.lastError().message();
        return false;
    }
    if (!m_busObject) m_busObject = new BusObject(this);
    if (!m_connection.registerVirtualObject(m_objectPath, m_busObject)) {
        qCWarning(lcZelmor) << "Listener: cannot serve" << m_objectPath;
        return false;
    }
    if (!m_connection.registerService(m_serviceName)) {
        qCWarning(lcZelmor) << "Listener: cannot own" << m_serviceName << m_connection.lastError().message();
        m_connection.unregisterObject(m_objectPath);
        return false;
    }
    m_serving = true;
    restartIdleTimer();
    return true;
}

void Listener::invalidate()
{
    if (!m_serving) return;
    m_serving = false;
    m_idleTimer.stop();
    m_connection.unregisterService(m_serviceName);
    m_connection.unregisterObject(m_objectPath);
}

void Listener::setIdleTimeout(std::chrono::milliseconds timeout)
{
    m_idleTimer.setInterval(int(timeout.count()));
    restartIdleTimer();
}

void Listener::restartIdleTimer()
{
    if (m_serving && m_idleTimer.interval() > 0) m_idleTimer.start();
}

std::shared_ptr<Connection> Listener::connectionFor(const QString& peer, bool& refused)
{
    refused = false;
    if (auto it = m_peers.constFind(peer); it != m_peers.cend()) return *it;
    if (m_refusedPeers.contains(peer)) {
        refused = true;
        return nullptr;
    }
    Connection::Credentials credentials;
    if (QDBusConnectionInterface* bus = m_connection.interface()) {
        const QDBusReply<uint> uid = bus->serviceUid(peer);
        if (uid.isValid()) credentials.userIdentifier = uid.value();
        const QDBusReply<uint> pid = bus->servicePid(peer);
        if (pid.isValid()) credentials.processIdentifier = pid_t(pid.value());
    }
    if (credentials.processIdentifier)
        credentials.executablePath = Connection::executablePathOfProcess(*credentials.processIdentifier);

    auto connection = std::make_shared<Connection>(peer, credentials);
    const bool accepted = m_delegate && m_delegate->shouldAcceptNewConnection(*this, *connection) &&
                          connection->isResumed() && connection->exportedInterface() &&
                          connection->exportedObject();
    // Unique names are never reused on a bus, so the decision holds for the peer's lifetime.
    m_peerWatcher->addWatchedService(peer);
    if (!accepted) {
        qCWarning(lcZelmor) << "Listener: refused" << peer << "pid"
                            << credentials.processIdentifier.value_or(0) << credentials.executablePath;
        m_refusedPeers.insert(peer);
        refused = true;
        return nullptr;
    }
    m_peers.insert(peer, connection);
    return connection;
}

void Listener::peerLeft(const QString& peer)
{
    m_peers.remove(peer);
    m_refusedPeers.remove(peer);
    m_peerWatcher->removeWatchedService(peer);
}

void Listener::deliver(const QDBusMessage& message)
{
    restartIdleTimer();
    if (message.type() != QDBusMessage::MethodCallMessage) return;

    bool refused = false;
    const auto connection = connectionFor(message.service(), refused);
    if (!connection) {
        m_connection.send(message.createErrorReply(QDBusError::AccessDenied,
                                                   QStringLiteral("This caller may not use the service")));
        return;
    }
    const ExportedInterface& interface = *connection->exportedInterface();
    const ExportedInterface::Method* method = interface.method(message.member());
    if (!method || (!message.interface().isEmpty() && message.interface() != interface.name)) {
        m_connection.send(message.createErrorReply(
            QDBusError::UnknownMethod, QStringLiteral("No such method: %1").arg(message.member())));
        return;
    }
    if (message.signature() != method->inSignature) {
        m_connection.send(message.createErrorReply(
            QDBusError::InvalidArgs, QStringLiteral("%1 takes (%2), not (%3)")
                                         .arg(method->name, method->inSignature, message.signature())));
        return;
    }

    ++m_unanswered;
    QPointer<Listener> self(this);
    const IncomingCall call(m_connection, message, [self] {
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (!self) return;
                --self->m_unanswered;
                self->restartIdleTimer();
            },
            Qt::QueuedConnection);
    });
    connection->exportedObject()->invoke(method->name, call);
}

} // namespace platform::xpc
