#include "tracker/ZRSessionBusService.h"

#include "tracker/ZRPauseTrackingCommand.h"
#include "tracker/ZRResumeTrackingCommand.h"

#include "components/ui/URLHandler.h"
#include "platform/foundation/Log.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QUrl>

#include <unistd.h>

ZRSessionBusService::ZRSessionBusService(QObject* parent) : QObject(parent) {}

ZRSessionBusService::~ZRSessionBusService() = default;

bool ZRSessionBusService::registerOnSessionBus()
{
    return registerOn(QDBusConnection::sessionBus());
}

bool ZRSessionBusService::registerOn(const QDBusConnection& connection)
{
    return m_registration.registerOn(
        connection, QString::fromLatin1(objectPath), QString::fromLatin1(serviceName),
        [this](QDBusConnection& bus) {
            return bus.registerObject(QString::fromLatin1(objectPath), this,
                                      QDBusConnection::ExportScriptableSlots);
        },
        QStringLiteral("URLs and the pause and resume commands are"));
}

bool ZRSessionBusService::callerIsSameUser()
{
    if (!calledFromDBus()) return true;
    const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
    if (uid.isValid() && uid.value() == ::getuid()) return true;
    qCWarning(lcZelmor) << "Refused a call from" << message().service() << "of another user";
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only the tracker's own user may call it"));
    return false;
}

void ZRSessionBusService::GetURL(const QString& url)
{
    if (!callerIsSameUser()) return;
    ZelmorUI::URLHandler::handleGetURL(QUrl(url));
}

void ZRSessionBusService::PauseTracking(const QVariantMap& arguments)
{
    if (!callerIsSameUser()) return;
    ZRPauseTrackingCommand(arguments).performDefaultImplementation();
}

void ZRSessionBusService::ResumeTracking()
{
    if (!callerIsSameUser()) return;
    ZRResumeTrackingCommand().performDefaultImplementation();
}
