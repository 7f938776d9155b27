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

std::shared_ptr<ElementImpl> AtspiBackend::createApplication(pid_t processIdentifier)
{
    return AtspiElement::application(m_connection, processIdentifier);
}

std::shared_ptr<ElementImpl> AtspiBackend::createSystemWide()
{
    return AtspiElement::systemWide(m_connection);
}

bool installDefaultBackend()
{
    std::shared_ptr<AtspiBackend> backend = AtspiBackend::connect();
    if (!backend) return false;
    setBackend(std::move(backend));
    return true;
}

} // namespace platform::ax
