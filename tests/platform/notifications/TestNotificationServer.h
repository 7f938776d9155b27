#pragma once

// A small notification service for tests: owns org.freedesktop.Notifications on
// a private bus of the test through a connection of its own, records the calls
// it gets and emits the signals a test asks for. Header-only and without moc, so
// other test programs can use it as well.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <atomic>

namespace zelmor::test {

// A bus daemon of the test's own, so that test processes running side by side
// do not meet on one bus, and no notification service of the machine is started
// on demand. Connections made through it are closed with it.
class PrivateBus {
public:
    PrivateBus()
    {
        if (!m_folder.isValid()) return;
        const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(QByteArray(
            QByteArray("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>session</type><listen>unix:dir=") +
            m_folder.path().toUtf8() +
            QByteArray("</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                       "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                       "<allow own=\"*\"/></policy></busconfig>\n")));
        file.close();
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QString(QStringLiteral("--config-file=") + config), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
        m_daemon.start();
        if (!m_daemon.waitForStarted(10000)) return;
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }

    ~PrivateBus()
    {
        for (const QString& name : m_connections)
            QDBusConnection::disconnectFromBus(name);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(5000)) m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }

    // A connection of its own under this name.
    QDBusConnection connect(const QString& name)
    {
        m_connections.append(name);
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

class TestNotificationServer : public QDBusVirtualObject {
public:
    static constexpr const char* service = "org.freedesktop.Notifications";
    static constexpr const char* path = "/org/freedesktop/Notifications";
    static constexpr const char* interface = "org.freedesktop.Notifications";

    struct NotifyCall {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
        uint id = 0;
    };

    explicit TestNotificationServer(const QString& busAddress,
                                    QStringList capabilities = {QStringLiteral("actions"),
                                                                QStringLiteral("body"),
                                                                QStringLiteral("sound")})
        : m_capabilities(std::move(capabilities)), m_connectionName(nextConnectionName()),
          m_connection(QDBusConnection::connectToBus(busAddress, m_connectionName))
    {
    }

    ~TestNotificationServer() override { stop(); }

    // Registers the object and takes the service name; false when the bus or the
    // name is not to be had.
    bool start()
    {
        if (!m_connection.isConnected()) return false;
        if (!m_connection.registerVirtualObject(QString::fromLatin1(path), this)) return false;
        if (!m_connection.registerService(QString::fromLatin1(service))) return false;
        m_started = true;
        return true;
    }

    void stop()
    {
        if (m_started) {
            m_connection.unregisterService(QString::fromLatin1(service));
            m_connection.unregisterObject(QString::fromLatin1(path));
            m_started = false;
        }
        if (m_connection.isConnected()) QDBusConnection::disconnectFromBus(m_connectionName);
    }

    QDBusConnection connection() const { return m_connection; }
    // Copies: the bus may call the server on a thread of its own.
    QList<NotifyCall> notifyCalls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_notifyCalls;
    }
    QList<uint> closeCalls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_closeCalls;
    }
    int capabilityRequests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_capabilityRequests;
    }

    void emitActionInvoked(uint id, const QString& actionKey) const
    {
        emitActionInvokedFrom(m_connection, id, actionKey);
    }
    void emitNotificationClosed(uint id, uint reason) const
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            QString::fromLatin1(path), QString::fromLatin1(interface), QStringLiteral("NotificationClosed"));
        signal << id << reason;
        m_connection.send(signal);
    }
    // The same signal sent by any connection, for checks that only the owner counts.
    static void emitActionInvokedFrom(QDBusConnection connection, uint id, const QString& actionKey)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            QString::fromLatin1(path), QString::fromLatin1(interface), QStringLiteral("ActionInvoked"));
        signal << id << actionKey;
        connection.send(signal);
    }

    QString introspect(const QString&) const override
    {
        return QStringLiteral(R"(<interface name="org.freedesktop.Notifications">
<method name="GetCapabilities"><arg direction="out" type="as"/></method>
<method name="Notify"><arg direction="in" type="s"/><arg direction="in" type="u"/><arg direction="in" type="s"/>
<arg direction="in" type="s"/><arg direction="in" type="s"/><arg direction="in" type="as"/>
<arg direction="in" type="a{sv}"/><arg direction="in" type="i"/><arg direction="out" type="u"/></method>
<method name="CloseNotification"><arg direction="in" type="u"/></method>
<method name="GetServerInformation"><arg direction="out" type="s"/><arg direction="out" type="s"/>
<arg direction="out" type="s"/><arg direction="out" type="s"/></method>
<signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
<signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
</interface>)");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        const QVariantList args = message.arguments();
        if (member == QLatin1String("GetCapabilities")) {
            QMutexLocker lock(&m_mutex);
            ++m_capabilityRequests;
            connection.send(message.createReply(QVariant::fromValue(m_capabilities)));
            return true;
        }
        if (member == QLatin1String("GetServerInformation")) {
            connection.send(message.createReply(QVariantList{QStringLiteral("test"), QStringLiteral("zelmor"),
                                                             QStringLiteral("1"), QStringLiteral("1.2")}));
            return true;
        }
        if (member == QLatin1String("Notify") && message.signature() == QLatin1String("susssasa{sv}i")) {
            NotifyCall call;
            call.appName = args.at(0).toString();
            call.replacesId = args.at(1).toUInt();
            call.appIcon = args.at(2).toString();
            call.summary = args.at(3).toString();
            call.body = args.at(4).toString();
            call.actions = args.at(5).toStringList();
            call.hints = qdbus_cast<QVariantMap>(args.at(6));
            call.expireTimeout = args.at(7).toInt();
            QMutexLocker lock(&m_mutex);
            call.id = call.replacesId ? call.replacesId : m_nextId++;
            m_notifyCalls.append(call);
            connection.send(message.createReply(QVariant::fromValue(call.id)));
            return true;
        }
        if (member == QLatin1String("CloseNotification") && message.signature() == QLatin1String("u")) {
            const uint id = args.at(0).toUInt();
            {
                QMutexLocker lock(&m_mutex);
                m_closeCalls.append(id);
            }
            connection.send(message.createReply());
            emitNotificationClosed(id, 3);
            return true;
        }
        connection.send(
            message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("unknown method")));
        return true;
    }

private:
    static QString nextConnectionName()
    {
        static std::atomic<int> counter{0};
        return QStringLiteral("zelmor-test-notification-server-%1").arg(++counter);
    }

    mutable QMutex m_mutex;
    QStringList m_capabilities;
    QString m_connectionName;
    QDBusConnection m_connection;
    bool m_started = false;
    QList<NotifyCall> m_notifyCalls;
    QList<uint> m_closeCalls;
    int m_capabilityRequests = 0;
    uint m_nextId = 41;
};

} // namespace zelmor::test
