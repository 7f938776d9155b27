#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The tracker refuses to run when it was started by a relative path: the update
// watch, the relaunch and the login item all need the absolute place of the
// program, and a relative start usually means a stray copy run from a shell.
class ZRCommandLineCheck {
public:
    ZRCommandLineCheck() = delete;

    // The command line as the program was started: the path handed to the kernel
    // (AT_EXECFN, else argv[0]) followed by the other arguments, separated by
    // spaces. None when the argument area cannot be read or holds no arguments.
    static std::optional<QString> currentCommandLine();

    // The same text built from an argument area laid out like /proc/<pid>/cmdline
    // (arguments each ended by a zero byte), with the executable path in place of
    // argv[0] when one is given. None when the area holds no arguments.
    static std::optional<QString> commandLineFromArgumentArea(const QByteArray& area,
                                                              const QByteArray& executablePath = {});

    // Whether a program with this command line may go on starting.
    static bool isAcceptable(const QString& commandLine) { return commandLine.startsWith(QLatin1Char('/')); }
};
