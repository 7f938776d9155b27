#pragma once

#include <QDBusConnection>
#include <QString>

#include <functional>
#include <optional>

namespace platform::xpc {

// An object served at a path of a bus together with the well-known name taken for
// it; both are given back when the registration ends.
class BusRegistration {
public:
    BusRegistration() = default;
    ~BusRegistration();
    BusRegistration(const BusRegistration&) = delete;
    BusRegistration& operator=(const BusRegistration&) = delete;

    // `serve` registers the object at `path` on the bus it is given. True once the
    // object is served and the name taken; false (logged, naming `what` would be
    // missing) without a bus, when the path is taken, or when the name is (the
    // object stays served then).
    bool registerOn(const QDBusConnection& connection, const QString& path, const QString& name,
                    const std::function<bool(QDBusConnection&)>& serve, const QString& what);

private:
    std::optional<QDBusConnection> m_connection;
    QString m_path;
    QString m_name;
    bool m_ownsName = false;
};

} // namespace platform::xpc
