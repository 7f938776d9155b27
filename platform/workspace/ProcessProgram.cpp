#include "platform/workspace/ProcessProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

namespace platform::workspace {

namespace {

enum class Family { none, python, java, node, electron, wine, mono, shell, scripting };

Family familyOf(const QString& name)
{
    static const QRegularExpression python(QStringLiteral("^(python|pypy)[0-9.]*(-dbg)?$"));
    static const QRegularExpression electron(QStringLiteral("^electron[0-9.]*$"));
    static const QRegularExpression wine(QStringLiteral("^wine(64)?(-preloader)?$"));
    static const QRegularExpression shell(QStringLiteral("^(sh|bash|dash|zsh|ksh|mksh|fish)$"));
    static const QRegularExpression scripting(
        QStringLiteral("^(perl|ruby|lua|luajit|php|tclsh|wish|gjs|gjs-console|Rscript|guile|qml|osascript)"
                       "[0-9.]*$"));
    if (python.match(name).hasMatch()) return Family::python;
    if (name == QLatin1String("java")) return Family::java;
    if (name == QLatin1String("node") || name == QLatin1String("nodejs")) return Family::node;
    if (electron.match(name).hasMatch()) return Family::electron;
    if (wine.match(name).hasMatch()) return Family::wine;
    if (name == QLatin1String("mono") || name == QLatin1String("mono-sgen")) return Family::mono;
    if (shell.match(name).hasMatch()) return Family::shell;
    if (scripting.match(name).hasMatch()) return Family::scripting;
    return Family::none;
}

// Options that take the next word as their value, per family.
bool takesValue(Family family, const QString& option)
{
    static const QStringList python{QStringLiteral("-W"), QStringLiteral("-X"), QStringLiteral("-Q")};
    static const QStringList java{QStringLiteral("-cp"),
                                  QStringLiteral("-classpath"),
                                  QStringLiteral("--class-path"),
                                  QStringLiteral("-p"),
                                  QStringLiteral("--module-path"),
                                  QStringLiteral("--upgrade-module-path"),
                                  QStringLiteral("--add-modules"),
                                  QStringLiteral("--add-opens"),
                                  QStringLiteral("--add-exports"),
                                  QStringLiteral("--add-reads"),
                                  QStringLiteral("--enable-native-access")};
    static const QStringList node{QStringLiteral("-r"), QStringLiteral("--require"),
                                  QStringLiteral("--import"), QStringLiteral("--loader"),
                                  QStringLiteral("--experimental-loader")};
    static const QStringList scripting{QStringLiteral("-I"), QStringLiteral("-M")};
    switch (family) {
    case Family::python:
        return python.contains(option);
    case Family::java:
        return java.contains(option);
    case Family::node:
        return node.contains(option);
    case Family::scripting:
        return scripting.contains(option);
    default:
        return false;
    }
}

// Options after which the command line holds code, not a program.
bool runsCode(Family family, const QString& option)
{
    switch (family) {
    case Family::python:
    case Family::shell:
        return option == QLatin1String("-c") ||
               (family == Family::python && option.startsWith(QLatin1String("-c")));
    case Family::node:
        return option == QLatin1String("-e") || option == QLatin1String("-p") ||
               option == QLatin1String("--eval") || option == QLatin1String("--print");
    case Family::scripting:
        return option == QLatin1String("-e") || option == QLatin1String("-E") ||
               option == QLatin1String("-c");
    default:
        return false;
    }
}

QString readText(const QString& path, qint64 limit = 65536)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.read(limit));
}

// The name an application's program goes by: the file name, except for a
// Windows path and for Electron's app folders and archives, which are named
// after the folder that holds them.
QString nameOfProgram(Family family, const QString& program)
{
    if (family == Family::wine) {
        const qsizetype cut =
            qMax(program.lastIndexOf(QLatin1Char('\\')), program.lastIndexOf(QLatin1Char('/')));
        return program.mid(cut + 1);
    }
    QStringList parts = QDir::cleanPath(program).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (family == Family::electron) {
        static const QStringList generic{QStringLiteral("app.asar"), QStringLiteral("app"),
                                         QStringLiteral("resources"), QStringLiteral("main.js"),
                                         QStringLiteral("index.js")};
        while (parts.size() > 1 && generic.contains(parts.last()))
            parts.removeLast();
    }
    return parts.value(parts.size() - 1, program);
}

// What an interpreter's command line runs: a file, or a module or class.
struct Interpreted {
    QString program;
    bool isFile = true;
};

std::optional<Interpreted> interpret(Family family, const QStringList& arguments)
{
    if (family == Family::none) return std::nullopt;
    // Wine's loader runs with the Windows program as its first word.
    if (family == Family::wine && !arguments.isEmpty()) {
        const QString& first = arguments.first();
        if (!first.isEmpty() && familyOf(nameOfProgram(Family::wine, first)) != Family::wine)
            return Interpreted{first, false};
    }
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        const QString next = arguments.value(i + 1);
        if (word == QLatin1String("-")) return std::nullopt; // a program on standard input
        if (word == QLatin1String("--")) {
            if (next.isEmpty()) return std::nullopt;
            return Interpreted{next, family != Family::wine};
        }
        if (!word.startsWith(QLatin1Char('-'))) {
            const bool isClass = family == Family::java && !word.endsWith(QLatin1String(".jar"));
            return Interpreted{word, !isClass && family != Family::wine};
        }
        if (runsCode(family, word)) return std::nullopt;
        if (family == Family::python && word.startsWith(QLatin1String("-m"))) {
            const QString module = word.size() > 2 ? word.mid(2) : next;
            if (module.isEmpty()) return std::nullopt;
            return Interpreted{module, false};
        }
        if (family == Family::java && word == QLatin1String("-jar")) {
            if (next.isEmpty()) return std::nullopt;
            return Interpreted{next, true};
        }
        if (family == Family::java && (word == QLatin1String("-m") || word == QLatin1String("--module") ||
                                       word.startsWith(QLatin1String("--module=")))) {
            const QString module = word.startsWith(QLatin1String("--module=")) ? word.mid(9) : next;
            if (module.isEmpty()) return std::nullopt;
            return Interpreted{module.section(QLatin1Char('/'), 0, 0), false};
        }
        if (takesValue(family, word)) ++i;
    }
    return std::nullopt;
}

} // namespace

bool ProcessProgram::isInterpreter(const QString& executableName)
{
    return familyOf(executableName) != Family::none;
}

std::optional<QString> ProcessProgram::interpretedProgram(const QString& interpreterName,
                                                          const QStringList& arguments)
{
    const auto interpreted = interpret(familyOf(interpreterName), arguments);
    if (!interpreted) return std::nullopt;
    return interpreted->program;
}

std::optional<SandboxApplication> ProcessProgram::sandboxOf(const QString& flatpakInfo, const QString& cgroup)
{
    bool inApplication = false;
    for (const QString& raw : flatpakInfo.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inApplication = line == QLatin1String("[Application]");
            continue;
        }
        if (inApplication && line.startsWith(QLatin1String("name="))) {
            const QString id = line.mid(5).trimmed();
            if (!id.isEmpty()) return SandboxApplication{SandboxApplication::Kind::flatpak, id};
        }
    }
    static const QRegularExpression flatpakScope(QStringLiteral("^app-flatpak-(.+)-[0-9]+\\.scope$"));
    static const QRegularExpression snapUnit(QStringLiteral("^snap\\.([^.]+)\\..+"));
    for (const QString& line : cgroup.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "hierarchy:controllers:path"; the innermost unit names the sandbox.
        const QString path = line.section(QLatin1Char(':'), 2);
        const QStringList units = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (auto it = units.crbegin(); it != units.crend(); ++it) {
            if (const auto m = flatpakScope.match(*it); m.hasMatch())
                return SandboxApplication{SandboxApplication::Kind::flatpak, m.captured(1)};
            if (const auto m = snapUnit.match(*it); m.hasMatch())
                return SandboxApplication{SandboxApplication::Kind::snap, m.captured(1)};
        }
    }
    return std::nullopt;
}

std::optional<ProcessProgram> ProcessProgram::read(pid_t pid, const QString& procRoot)
{
    if (pid <= 0) return std::nullopt;
    const QString dir = QStringLiteral("%1/%2").arg(procRoot).arg(pid);
    QString executable = QFileInfo(QString(dir + QStringLiteral("/exe"))).symLinkTarget();
    if (executable.isEmpty()) return std::nullopt;
    static const QString deleted = QStringLiteral(" (deleted)");
    if (executable.endsWith(deleted)) executable.chop(deleted.size());

    ProcessProgram process;
    process.processIdentifier = pid;
    process.executable = executable;
    QFile cmdline(QString(dir + QStringLiteral("/cmdline")));
    if (cmdline.open(QIODevice::ReadOnly)) {
        QByteArray bytes = cmdline.read(1 << 16);
        if (bytes.endsWith('\0')) bytes.chop(1);
        if (!bytes.isEmpty())
            for (const QByteArray& word : bytes.split('\0'))
                process.arguments << QString::fromLocal8Bit(word);
    }
    process.sandbox = sandboxOf(readText(QString(dir + QStringLiteral("/root/.flatpak-info"))),
                                readText(QString(dir + QStringLiteral("/cgroup"))));

    const QString executableName = QFileInfo(executable).fileName();
    const Family family = familyOf(executableName);
    process.programPath = executable;
    process.programName = executableName;
    if (family == Family::none) return process;

    process.interpreted = true;
    process.programPath.clear();
    const std::optional<Interpreted> program = interpret(family, process.arguments);
    if (!program) return process;
    process.programName = nameOfProgram(family, program->program);
    if (program->isFile) {
        // Relative to where the interpreter was started.
        const QString cwd = QFileInfo(QString(dir + QStringLiteral("/cwd"))).symLinkTarget();
        const QString absolute = QDir::isAbsolutePath(program->program) || cwd.isEmpty()
                                     ? program->program
                                     : QDir(cwd).absoluteFilePath(program->program);
        const QString canonical = QFileInfo(absolute).canonicalFilePath();
        process.programPath = canonical.isEmpty() ? QDir::cleanPath(absolute) : canonical;
    }
    return process;
}

} // namespace platform::workspace
