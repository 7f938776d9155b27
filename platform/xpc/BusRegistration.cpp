#include "platform/xpc/BusRegistration.h"

#include "platform/foundation/Log.h"

#include <QDBusError>

namespace platform::xpc {

BusRegistration::~BusRegistration()
{
    if (!m_connection) return;
    m_connection->unregisterObject(m_path);
    if (m_ownsName) m_connection->unregisterService(m_name);
}

bool BusRegistration::registerOn(const QDBusConnection& connection, const QString& path, const QString& name,
                                 const std::function<bool(QDBusConnection&)>& serve, const QString& what)
{
    if (!connection.isConnected()) {
        qCWarning(lcZelmor).noquote() << "No session bus:" << what << "not available";
        return false;
    }
    QDBusConnection bus = connection;
    if (!serve(bus)) {
        qCWarning(lcZelmor) << "Cannot serve" << path << "on the session bus";
        return false;
    }
    m_connection = bus;
    m_path = path;
    m_name = name;
    m_ownsName = bus.registerService(name);
    if (!m_ownsName)
        qCWarning(lcZelmor) << "Cannot take the bus name" << name << "-" << bus.lastError().message();
    return m_ownsName;
}

} // namespace platform::xpc
