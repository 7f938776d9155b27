#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <optional>

namespace platform::workspace {

// The application id of a sandboxed process: a Flatpak's application id or a
// Snap's name.
struct SandboxApplication {
    enum class Kind { flatpak, snap };
    Kind kind = Kind::flatpak;
    QString identifier;

    friend bool operator==(const SandboxApplication&, const SandboxApplication&) = default;
};

// What a process runs, read from /proc. For interpreters and runtimes (python,
// java, node, electron, mono, wine, perl, the shells, ...) the program is the
// script, archive, module or class they were given, never the interpreter: two
// Python programs are two programs.
struct ProcessProgram {
    pid_t processIdentifier = 0;
    // The executable file the kernel runs (/proc/<pid>/exe).
    QString executable;
    QStringList arguments;
    // The program's file where it is one (absolute), else empty.
    QString programPath;
    // The program's name: its file name, a Java class, a Python module or a
    // Windows program's name; the executable's name when an interpreter was
    // given no program (code on its command line).
    QString programName;
    bool interpreted = false;
    std::optional<SandboxApplication> sandbox;

    // None when the process cannot be read (gone, or not ours to read).
    static std::optional<ProcessProgram> read(pid_t pid, const QString& procRoot = QStringLiteral("/proc"));

    // Whether an executable's file name is that of an interpreter or runtime.
    static bool isInterpreter(const QString& executableName);

    // The program an interpreter's command line (argv, the interpreter first)
    // runs, as written: a path, a module or a class; none for code given on
    // the command line.
    static std::optional<QString> interpretedProgram(const QString& interpreterName,
                                                     const QStringList& arguments);

    // The sandbox a process runs in, from its .flatpak-info (Flatpak) or from
    // its cgroup ("app-flatpak-<id>-<n>.scope", "snap.<name>.<app>...").
    static std::optional<SandboxApplication> sandboxOf(const QString& flatpakInfo, const QString& cgroup);
};

} // namespace platform::workspace
