#include "platform/xpc/Connection.h"

#include <QFile>

namespace platform::xpc {

Connection::Connection(QString peerName, Credentials credentials)
    : m_peerName(std::move(peerName)), m_credentials(std::move(credentials))
{
}

QString Connection::executablePathOfProcess(pid_t pid)
{
    if (pid <= 0) return {};
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
}

} // namespace platform::xpc
