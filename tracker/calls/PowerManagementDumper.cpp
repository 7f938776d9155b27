#include "tracker/calls/PowerManagementDumper.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/SystemInfo.h"
#include "tracker/calls/PowerManagementAssertions.h"

#include <QFile>

#include <cstdio>

PowerManagementDumper::PowerManagementDumper(QObject* parent) : QObject(parent) {}

QStringList PowerManagementDumper::headerLines()
{
    const QDateTime now = platform::Clock::current().now().toUTC();
    return {
        QString(QStringLiteral("Dump created at: ") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                QStringLiteral(" +0000")),
        QString(QStringLiteral("macOS Version: ") + platform::SystemInfo::operatingSystemVersionString()),
    };
}

void PowerManagementDumper::dumpPowerManagementAssertions()
{
    std::fflush(stdout);
    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    dumpPowerManagementAssertions(output);
}

void PowerManagementDumper::dumpPowerManagementAssertions(QIODevice& output)
{
    auto writeLine = [&output](const QString& line) {
        output.write(line.toUtf8());
        output.write("\n", 1);
    };
    for (const QString& line : headerLines())
        writeLine(line);
    const PowerManagementAssertions assertions(writeLine);
    Q_UNUSED(assertions);
}

QStringList PowerManagementDumper::attachmentLines()
{
    QStringList lines = headerLines();
    const PowerManagementAssertions assertions([&lines](const QString& text) { lines.append(text); });
    Q_UNUSED(assertions);
    return lines;
}

QString PowerManagementDumper::attachmentText()
{
    return attachmentLines().join(QLatin1Char('\n'));
}

QString PowerManagementDumper::attachmentFileName()
{
    return QStringLiteral("PMAssertions.txt");
}

#include "moc_PowerManagementDumper.cpp"
