#pragma once

#include "platform/xpc/BusRegistration.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

// The tracker's name on the session bus, "info.vantorex.ZelmorHelper": URLs
// handed to the tracker (GetURL) and the scripting commands that pause and resume
// tracking. Only callers of the tracker's own user are served; others get an
// access-denied error.
//
//   gdbus call --session --dest info.vantorex.ZelmorHelper
//       --object-path /info/vantorex/ZelmorHelper
//       --method info.vantorex.ZelmorHelper.PauseTracking "{'fors': <600>}"
class ZRSessionBusService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "info.vantorex.ZelmorHelper")

public:
    static constexpr const char* serviceName = "info.vantorex.ZelmorHelper";
    static constexpr const char* objectPath = "/info/vantorex/ZelmorHelper";
    static constexpr const char* interfaceName = "info.vantorex.ZelmorHelper";

    explicit ZRSessionBusService(QObject* parent = nullptr);
    ~ZRSessionBusService() override;

    // Takes the name on the bus and serves the object; false (logged) when there is
    // no bus or the name or path is taken.
    bool registerOnSessionBus();
    bool registerOn(const QDBusConnection& connection);

public Q_SLOTS:
    // Hands the URL to ZelmorUI's URL handler.
    Q_SCRIPTABLE void GetURL(const QString& url);
    // Pauses tracking; "fors" gives the seconds after which it resumes.
    Q_SCRIPTABLE void PauseTracking(const QVariantMap& arguments);
    Q_SCRIPTABLE void ResumeTracking();

private:
    bool callerIsSameUser();

    platform::xpc::BusRegistration m_registration;
};
