#pragma once

// The StatusNotifierWatcher of a desktop panel, on a bus of the test's own. It
// answers on a thread of its own, because the toolkit and the tray watcher ask
// it with blocking calls from the main thread. Header-only and without moc.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

namespace zelmor::test {

class FakeStatusNotifierWatcher : public QDBusVirtualObject {
public:
    static constexpr const char* service = "org.kde.StatusNotifierWatcher";
    static constexpr const char* path = "/StatusNotifierWatcher";

    explicit FakeStatusNotifierWatcher(QDBusConnection connection) : m_connection(std::move(connection))
    {
        m_thread.setObjectName(QStringLiteral("FakeStatusNotifierWatcher"));
        m_thread.start();
        moveToThread(&m_thread);
    }
    ~FakeStatusNotifierWatcher() override
    {
        stop();
        m_thread.quit();
        m_thread.wait();
    }

    // Takes the name, as a panel does when it starts.
    bool start()
    {
        if (!m_connection.registerVirtualObject(QString::fromLatin1(path), this)) return false;
        return m_connection.registerService(QString::fromLatin1(service));
    }
    void stop()
    {
        m_connection.unregisterService(QString::fromLatin1(service));
        m_connection.unregisterObject(QString::fromLatin1(path));
    }

    std::atomic<bool> hostRegistered{true};

    QStringList registeredItems() const
    {
        QMutexLocker lock(&m_mutex);
        return m_items;
    }

    QString introspect(const QString&) const override
    {
        return QStringLiteral(
            "<interface name=\"org.kde.StatusNotifierWatcher\">"
            "<method name=\"RegisterStatusNotifierItem\"><arg type=\"s\" direction=\"in\"/></method>"
            "<method name=\"RegisterStatusNotifierHost\"><arg type=\"s\" direction=\"in\"/></method>"
            "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
            "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
            "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
            "<signal name=\"StatusNotifierHostRegistered\"/></interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        QDBusMessage reply = message.createReply();
        const QString member = message.member();
        if (member == QLatin1String("Introspect")) {
            reply << QString(QStringLiteral("<node>") + introspect({}) + QStringLiteral("</node>"));
        } else if (member == QLatin1String("Get")) {
            const QString property = message.arguments().value(1).toString();
            if (property == QLatin1String("IsStatusNotifierHostRegistered"))
                reply << QVariant::fromValue(QDBusVariant(hostRegistered.load()));
            else if (property == QLatin1String("ProtocolVersion"))
                reply << QVariant::fromValue(QDBusVariant(0));
            else
                reply << QVariant::fromValue(QDBusVariant(registeredItems()));
        } else if (member == QLatin1String("RegisterStatusNotifierItem")) {
            QMutexLocker lock(&m_mutex);
            m_items << message.arguments().value(0).toString();
        } else if (member != QLatin1String("RegisterStatusNotifierHost")) {
            return false;
        }
        connection.send(reply);
        return true;
    }

    // The panel's host came up after its watcher.
    void announceHost()
    {
        hostRegistered = true;
        m_connection.send(QDBusMessage::createSignal(QString::fromLatin1(path), QString::fromLatin1(service),
                                                     QStringLiteral("StatusNotifierHostRegistered")));
    }

private:
    QDBusConnection m_connection;
    QThread m_thread;
    mutable QMutex m_mutex;
    QStringList m_items;
};

} // namespace zelmor::test
