#include "service/ServiceDelegate.h"

#include "service/InfoExtractorService.h"

#include "platform/foundation/Log.h"
#include "platform/xpc/Connection.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <unistd.h>

ServiceDelegate::ServiceDelegate(const QStringList& allowedCallerExecutables)
{
    const QStringList callers =
        allowedCallerExecutables.isEmpty() ? QStringList{trackerExecutablePath()} : allowedCallerExecutables;
    for (const QString& path : callers) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!canonical.isEmpty()) m_allowedExecutables << canonical;
    }
}

QString ServiceDelegate::trackerExecutablePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ZelmorHelper");
}

bool ServiceDelegate::shouldAcceptNewConnection(platform::xpc::Listener&,
                                                platform::xpc::Connection& connection)
{
    if (connection.effectiveUserIdentifier() != uint(::getuid())) {
        qCWarning(lcZelmor) << "ServiceDelegate: refused a caller of another user:" << connection.peerName();
        return false;
    }
    if (connection.executablePath().isEmpty() ||
        !m_allowedExecutables.contains(connection.executablePath())) {
        qCWarning(lcZelmor) << "ServiceDelegate: refused a caller that is not the tracker:"
                            << connection.executablePath();
        return false;
    }
    connection.setExportedInterface(InfoExtractorServiceProtocol::interface());
    connection.setExportedObject(
        std::make_shared<InfoExtractorServiceProtocolExport>(std::make_shared<InfoExtractorService>()));
    connection.resume();
    return true;
}
