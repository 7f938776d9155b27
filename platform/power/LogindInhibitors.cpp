#include "platform/power/LogindInhibitors.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>

#include <climits>

namespace platform::power {

std::optional<QList<Inhibitor>> LogindInhibitors::list(int timeoutMilliseconds)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return std::nullopt;
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMilliseconds);
    // Anything but the documented shape is no answer: reading a different
    // signature field by field would read garbage.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("a(ssssuu)") ||
        reply.arguments().size() != 1)
        return std::nullopt;

    QList<Inhibitor> inhibitors;
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        Inhibitor inhibitor;
        quint32 uid = 0;
        quint32 pid = 0;
        argument.beginStructure();
        argument >> inhibitor.what >> inhibitor.who >> inhibitor.why >> inhibitor.mode >> uid >> pid;
        argument.endStructure();
        inhibitor.userIdentifier = uid_t(uid);
        inhibitor.processIdentifier = pid <= quint32(INT_MAX) ? pid_t(pid) : 0;
        inhibitor.processName = processName(inhibitor.processIdentifier);
        inhibitors.append(inhibitor);
    }
    argument.endArray();
    return inhibitors;
}

QString LogindInhibitors::processName(pid_t processIdentifier)
{
    if (processIdentifier <= 0) return {};
    const QString proc = QStringLiteral("/proc/%1/").arg(processIdentifier);
    QString executable = QFileInfo(proc + QStringLiteral("exe")).symLinkTarget();
    // A binary replaced on disk since the process started (an update) is
    // still the same program.
    if (executable.endsWith(QLatin1String(" (deleted)"))) executable.chop(10);
    if (!executable.isEmpty()) return QFileInfo(executable).fileName();
    QFile comm(proc + QStringLiteral("comm"));
    if (!comm.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(comm.readAll()).trimmed();
}

} // namespace platform::power
