#pragma once

#include "platform/xpc/BusRegistration.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>

#include <optional>

#include <sys/types.h>

// The main application's scripting interface on the session bus: the name, object
// and interface "info.vantorex.Zelmor2" with the method GetURL(s), which hands a
// link to the dispatch, and the read-only text properties titleOfCurrentSelection
// and linkToCurrentSelection. Every call, property reads included, is served only
// for processes of this user; others get an access-denied error.
//
//   gdbus call --session --dest info.vantorex.Zelmor2 --object-path /info/vantorex/Zelmor2
//       --method info.vantorex.Zelmor2.GetURL "zelmor2://selectProjects/7"
class ApplicationScriptingService : public QDBusVirtualObject {
    Q_OBJECT

public:
    static constexpr const char* serviceName = "info.vantorex.Zelmor2";
    static constexpr const char* objectPath = "/info/vantorex/Zelmor2";
    static constexpr const char* interfaceName = "info.vantorex.Zelmor2";

    // Callers must run as `userIdentifier` (this process's user unless given).
    explicit ApplicationScriptingService(std::optional<uid_t> userIdentifier = std::nullopt,
                                         QObject* parent = nullptr);
    ~ApplicationScriptingService() override;

    // Serves the object and takes the name; false (logged) without a bus or when
    // the path or the name is taken (the object is still served then).
    bool registerOnSessionBus();
    bool registerOn(const QDBusConnection& connection);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    bool callerIsAllowed(const QDBusMessage& message, const QDBusConnection& connection) const;

    uid_t m_userIdentifier;
    platform::xpc::BusRegistration m_registration;
};
