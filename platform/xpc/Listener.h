#pragma once

#include "platform/xpc/Connection.h"
#include "platform/xpc/ListenerDelegate.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <memory>

class QDBusServiceWatcher;

namespace platform::xpc {

// A named service on the session bus: owns the name, serves one object path, and
// treats every client connection (unique bus name) as a peer that its delegate
// accepts or refuses once, when the peer's first call arrives. Calls of accepted
// peers go to their exported object on the listener's thread, queued in arrival
// order. With an idle time-out, idle() is emitted once no call has arrived and
// none is unanswered for that long.
class Listener : public QObject {
    Q_OBJECT

public:
    Listener(const QString& serviceName, const QString& objectPath,
             const QDBusConnection& connection = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~Listener() override;

    void setDelegate(ListenerDelegate* delegate) { m_delegate = delegate; }

    // Serves the object path and takes the name; false when either fails (for
    // instance when another process owns the name).
    bool resume();
    // Gives the name up (so the bus starts a new instance for the next caller) and
    // stops serving.
    void invalidate();

    void setIdleTimeout(std::chrono::milliseconds timeout);
    int unansweredCallCount() const { return m_unanswered; }
    QDBusConnection busConnection() const { return m_connection; }

Q_SIGNALS:
    void idle();

private:
    class BusObject;
    void deliver(const QDBusMessage& message);
    std::shared_ptr<Connection> connectionFor(const QString& peer, bool& refused);
    void peerLeft(const QString& peer);
    void restartIdleTimer();

    QString m_serviceName;
    QString m_objectPath;
    QDBusConnection m_connection;
    ListenerDelegate* m_delegate = nullptr;
    BusObject* m_busObject = nullptr;
    QDBusServiceWatcher* m_peerWatcher = nullptr;
    QHash<QString, std::shared_ptr<Connection>> m_peers;
    QSet<QString> m_refusedPeers;
    QTimer m_idleTimer;
    int m_unanswered = 0;
    bool m_serving = false;
};

} // namespace platform::xpc
