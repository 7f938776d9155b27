#include "tracker/ZRCommandLineCheck.h"

#include <QFile>
#include <QList>

#include <sys/auxv.h>

std::optional<QString> ZRCommandLineCheck::currentCommandLine()
{
    QFile file(QStringLiteral("/proc/self/cmdline"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray area = file.readAll();
    QByteArray executablePath;
    if (const auto* execfn = reinterpret_cast<const char*>(getauxval(AT_EXECFN))) executablePath = execfn;
    return commandLineFromArgumentArea(area, executablePath);
}

std::optional<QString> ZRCommandLineCheck::commandLineFromArgumentArea(const QByteArray& area,
                                                                       const QByteArray& executablePath)
{
    QByteArray trimmed = area;
    if (trimmed.endsWith('\0')) trimmed.chop(1);
    if (trimmed.isEmpty()) return std::nullopt;
    QList<QByteArray> arguments = trimmed.split('\0');
    if (!executablePath.isEmpty()) arguments[0] = executablePath;
    return QString::fromUtf8(arguments.join(' '));
}
