#include "platform/accessibility/AtspiBackend.h"

#include "platform/accessibility/AtspiConnection.h"
#include "platform/accessibility/AtspiElement.h"

namespace platform::ax {

std::shared_ptr<AtspiBackend> AtspiBackend::connect(int timeoutMilliseconds)
{
    std::shared_ptr<AtspiConnection> connection = AtspiConnection::open(timeoutMilliseconds);
    if (!connection) return nullptr;
    return std::shared_ptr<AtspiBackend>(new AtspiBackend(std::move(connection)));
}

AtspiBackend::AtspiBackend(std::shared_ptr<AtspiConnection> connection) : m_connection(std::move(connection))
{
}

std::shared_ptr<AtspiConnection> AtspiBackend::connection()
{
    std::lock_guard lock(m_mutex);
    if (!m_connection->isConnected()) {
        // The bus went away: the next one, once it is there, with the
        // messaging timeout the tracker set.
        if (std::shared_ptr<AtspiConnection> next = AtspiConnection::open(reconnectTimeoutMilliseconds)) {
            next->setGlobalTimeout(m_connection->globalTimeout());
            m_connection = std::move(next);
        }
    }
    return m_connection;
}

std::shared_ptr<ElementImpl> AtspiBackend::createApplication(pid_t processIdentifier)
{
    return AtspiElement::application(connection(), processIdentifier);
}

std::shared_ptr<ElementImpl> AtspiBackend::createSystemWide()
{
    return AtspiElement::systemWide(connection());
}

bool installDefaultBackend()
{
    std::shared_ptr<AtspiBackend> backend = AtspiBackend::connect();
    if (!backend) return false;
    setBackend(std::move(backend));
    return true;
}

} // namespace platform::ax
