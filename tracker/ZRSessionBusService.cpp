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

ZRSessionBusService::~ZRSessionBusService()
{
    if (!m_connection) return;
    m_connection->unregisterObject(QString::fromLatin1(objectPath));
    if (m_ownsName) m_connection->unregisterService(QString::fromLatin1(serviceName));
}

bool ZRSessionBusService::registerOnSessionBus()
{
    return registerOn(QDBusConnection::sessionBus());
}

bool ZRSessionBusService::registerOn(const QDBusConnection& connection)
{
    if (!connection.isConnected()) {
        qCWarning(lcZelmor) << "No session bus: URLs and the pause and resume commands are not available";
        return false;
    }
    QDBusConnection bus = connection;
    if (!bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportScriptableSlots)) {
        qCWarning(lcZelmor) << "Cannot serve" << objectPath << "on the session bus";
        return false;
    }
    m_connection = bus;
    m_ownsName = bus.registerService(QString::fromLatin1(serviceName));
    if (!m_ownsName)
        qCWarning(lcZelmor) << "Cannot take the bus name" << serviceName << "-" << bus.lastError().message();
    return m_ownsName;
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
