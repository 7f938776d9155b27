#include "components/ui/XPCDetailServiceClient.h"

#include "platform/foundation/Log.h"
#include "platform/xpc/ServiceConnection.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

namespace ZelmorUI {

XPCDetailServiceClient::XPCDetailServiceClient(std::optional<QDBusConnection> connection)
    : m_bus(std::move(connection)), m_busFailures(QStringLiteral("The call to the detail service"))
{
}

XPCDetailServiceClient::~XPCDetailServiceClient()
{
    if (!m_thread) return;
    // The connection goes on its own thread, with the requests still pending;
    // their completions are dropped.
    QMetaObject::invokeMethod(
        m_connection,
        [connection = m_connection] {
            delete connection;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    if (!m_thread->wait(5000)) {
        qCWarning(lcZelmor) << "The detail service client's thread did not stop in time";
        return; // leaked on purpose: deleting a running thread would abort
    }
    delete m_thread;
}

platform::xpc::ServiceConnection* XPCDetailServiceClient::connection()
{
    QMutexLocker locker(&m_mutex);
    if (!m_connection) {
        if (!m_bus) m_bus = QDBusConnection::sessionBus();
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("DetailServiceClient"));
        m_connection = platform::xpc::ServiceConnection::toDetailService(*m_bus);
        m_connection->moveToThread(m_thread);
        m_thread->start();
    }
    return m_connection;
}

void XPCDetailServiceClient::sendDetails(const QByteArray& encodedDetails, qint32 processIdentifier,
                                         std::chrono::milliseconds timeout, Completion completion)
{
    auto* serviceConnection = connection();
    QMetaObject::invokeMethod(
        serviceConnection,
        [this, serviceConnection, encodedDetails, processIdentifier, timeout,
         completion = std::move(completion)]() mutable {
            // The bus gives up when the caller does, and the service answers a
            // request that waited past its own deadline at once, unchanged: late
            // requests do not pile up behind an application that does not answer.
            serviceConnection->getDetails(encodedDetails, processIdentifier, timeout,
                                          [this, completion = std::move(completion)](
                                              const platform::xpc::ServiceConnection::DetailsResult& result) {
                                              // A service that is not installed fails every sample: its
                                              // reason is logged once.
                                              if (result.details)
                                                  m_busFailures.succeeded();
                                              else
                                                  m_busFailures.failed(result.errorName + QLatin1Char(' ') +
                                                                       result.errorMessage);
                                              completion(result.details);
                                          });
        },
        Qt::QueuedConnection);
}

} // namespace ZelmorUI
