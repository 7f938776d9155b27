#pragma once

#include "components/ui/DetailServiceClient.h"
#include "platform/foundation/Log.h"

#include <QDBusConnection>
#include <QMutex>

#include <optional>

class QThread;

namespace platform::xpc {
class ServiceConnection;
}

namespace ZelmorUI {

// The detail service on the session bus, which starts it on demand. Replies are
// received on a thread of this client's own, so that a caller that blocks in
// getDetails() (the sampling loop, whose thread is busy with the sample) still
// gets them. The thread starts with the first request.
class XPCDetailServiceClient : public DetailServiceClient {
public:
    // Without a connection, the session bus at the first request.
    explicit XPCDetailServiceClient(std::optional<QDBusConnection> connection = std::nullopt);
    ~XPCDetailServiceClient() override;

    XPCDetailServiceClient(const XPCDetailServiceClient&) = delete;
    XPCDetailServiceClient& operator=(const XPCDetailServiceClient&) = delete;

protected:
    void sendDetails(const QByteArray& encodedDetails, qint32 processIdentifier,
                     std::chrono::milliseconds timeout, Completion completion) override;

private:
    platform::xpc::ServiceConnection* connection();

    QMutex m_mutex;
    std::optional<QDBusConnection> m_bus;
    QThread* m_thread = nullptr;
    platform::xpc::ServiceConnection* m_connection = nullptr; // lives on m_thread
    platform::log::RepeatedFailure m_busFailures;
};

} // namespace ZelmorUI
