#pragma once

#include "platform/workspace/DesktopEntry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform::workspace {

// The installed desktop entries by what identifies a running program as
// theirs: StartupWMClass, and the programs their Exec runs. An Exec program is
// looked up on PATH and followed through symbolic links, through the
// interpreter it names (to the script it is given) and through wrapper shell
// scripts (a browser's launcher in /usr/bin that execs the real program), a
// few levels deep. Interpreters themselves are never indexed.
class DesktopEntryIndex {
public:
    DesktopEntryIndex() = default;
    explicit DesktopEntryIndex(const QList<DesktopEntry>& entries);

    // The entry path for a window's WM_CLASS; empty when none claims it.
    QString entryForWindowClass(const QString& className, const QString& instance) const;
    // The entry path whose Exec runs that program (an absolute, canonical path).
    QString entryForProgram(const QString& programPath) const;
    // The entry path whose Exec program has that file name.
    QString entryForProgramName(const QString& name) const;

    // The programs a desktop entry's Exec runs, canonical, most direct first.
    static QStringList programsOfEntry(const DesktopEntry& entry);
    // The programs a wrapper shell script runs: the words it execs or hands
    // its arguments to ("$@"), with the script's simple variables filled in.
    static QStringList programsOfWrapper(const QString& scriptPath, int depth = 0);

private:
    QHash<QString, QString> m_byWindowClass;
    QHash<QString, QString> m_byProgram;
    QHash<QString, QString> m_byProgramName;
};

} // namespace platform::workspace
