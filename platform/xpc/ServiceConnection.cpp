#include "platform/xpc/ServiceConnection.h"

#include "platform/xpc/DetailServiceNames.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <algorithm>

namespace platform::xpc {

ServiceConnection::ServiceConnection(const QString& serviceName, const QString& objectPath,
                                     const QString& interfaceName, const QDBusConnection& connection,
                                     QObject* parent)
    : QObject(parent), m_serviceName(serviceName), m_objectPath(objectPath), m_interfaceName(interfaceName),
      m_connection(connection)
{
}

ServiceConnection* ServiceConnection::toDetailService(const QDBusConnection& connection, QObject* parent)
{
    return new ServiceConnection(QString::fromLatin1(detailService::serviceName),
                                 QString::fromLatin1(detailService::objectPath),
                                 QString::fromLatin1(detailService::interfaceName), connection, parent);
}

void ServiceConnection::call(const QString& method, const QVariantList& arguments,
                             std::chrono::milliseconds timeout, std::function<void(const Result&)> completion)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(m_serviceName, m_objectPath, m_interfaceName, method);
    message.setArguments(arguments);
    message.setAutoStartService(true);
    const int ms = int(std::clamp<qint64>(timeout.count(), 1, INT32_MAX));
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(message, ms), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [watcher, completion = std::move(completion)](QDBusPendingCallWatcher*) {
                watcher->deleteLater();
                Result result;
                const QDBusMessage reply = watcher->reply();
                if (watcher->isError()) {
                    const QDBusError error = watcher->error();
                    result.errorName = error.name().isEmpty()
                                           ? QStringLiteral("org.freedesktop.DBus.Error.Failed")
                                           : error.name();
                    result.errorMessage = error.message();
                } else {
                    result.arguments = reply.arguments();
                }
                if (completion) completion(result);
            });
}

void ServiceConnection::getDetails(const QByteArray& encodedDetails, qint32 processIdentifier,
                                   std::chrono::milliseconds timeout,
                                   std::function<void(const DetailsResult&)> completion)
{
    call(QString::fromLatin1(detailService::getDetailsMethod), {encodedDetails, processIdentifier}, timeout,
         [completion = std::move(completion)](const Result& result) {
             DetailsResult details;
             if (result.isError()) {
                 details.errorName = result.errorName;
                 details.errorMessage = result.errorMessage;
             } else if (result.arguments.size() != 1 ||
                        result.arguments.constFirst().typeId() != QMetaType::QByteArray) {
                 details.errorName = QDBusError::errorString(QDBusError::InvalidSignature);
                 details.errorMessage = QStringLiteral("The reply does not carry coded details");
             } else {
                 details.details = result.arguments.constFirst().toByteArray();
             }
             if (completion) completion(details);
         });
}

} // namespace platform::xpc
