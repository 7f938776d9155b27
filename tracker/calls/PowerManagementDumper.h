#pragma once

#include <QIODevice>
#include <QObject>
#include <QString>
#include <QStringList>

// The diagnostic text of everything call detection sees in the power-management
// assertions: two header lines (time stamp, system version) and the reader's
// debug log. Written for the launch argument "--dumpPMAssertions" and attached
// to a false-positive call report as "PMAssertions.txt".
class PowerManagementDumper : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE explicit PowerManagementDumper(QObject* parent = nullptr);

    // Writes the dump, each line followed by a line feed, synchronously on the
    // calling thread: to standard output, or to the given device.
    static void dumpPowerManagementAssertions();
    static void dumpPowerManagementAssertions(QIODevice& output);

    // The header lines followed by every text the reader logs, one element each.
    static QStringList attachmentLines();
    // The same text as the dump, the elements joined by line feeds, without a
    // final line feed.
    static QString attachmentText();
    static QString attachmentFileName();

private:
    static QStringList headerLines();
};
