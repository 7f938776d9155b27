#include "platform/workspace/DesktopEntryIndex.h"

#include "platform/workspace/ProcessProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace platform::workspace {

namespace {

constexpr int maximumWrapperDepth = 3;
constexpr qint64 maximumScriptSize = 256 * 1024;

QString resolveOnPath(const QString& word)
{
    if (word.isEmpty()) return {};
    if (QDir::isAbsolutePath(word)) return word;
    if (word.contains(QLatin1Char('/'))) return {};
    QString found = QStandardPaths::findExecutable(word);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(word,
                                               {QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"),
                                                QStringLiteral("/bin"), QStringLiteral("/usr/games")});
    return found;
}

// The interpreter a script's first line names ("#!/bin/sh", "#!/usr/bin/env bash").
QString shebangInterpreter(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray first = file.readLine(512);
    if (!first.startsWith("#!")) return {};
    QStringList words =
        QString::fromUtf8(first.mid(2)).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!words.isEmpty() && QFileInfo(words.first()).fileName() == QLatin1String("env")) words.removeFirst();
    while (!words.isEmpty() && words.first().startsWith(QLatin1Char('-')))
        words.removeFirst();
    return words.isEmpty() ? QString() : QFileInfo(words.first()).fileName();
}

// A sandbox's launcher is every sandboxed application's; those are known by
// their sandbox.
bool isSandboxLauncher(const QString& name)
{
    return name == QLatin1String("flatpak") || name == QLatin1String("snap");
}

bool isShell(const QString& name)
{
    static const QRegularExpression shell(QStringLiteral("^(sh|bash|dash|zsh|ksh|mksh)$"));
    return shell.match(name).hasMatch();
}

// Splits a shell command into words, honouring quotes; substitutions and
// expansions are kept as written.
QStringList shellWords(const QString& line)
{
    QStringList words;
    QString word;
    bool inWord = false;
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else if (c == QLatin1Char('\\') && quote == QLatin1Char('"') && i + 1 < line.size())
                word += line.at(++i);
            else
                word += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            inWord = true;
        } else if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            word += line.at(++i);
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord) words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words << word;
    return words;
}

// $NAME and ${NAME} replaced by what the script set them to; none when a
// variable's value is not known.
std::optional<QString> expand(const QString& word, const QHash<QString, QString>& variables)
{
    static const QRegularExpression reference(
        QStringLiteral("\\$(?:\\{([A-Za-z_][A-Za-z0-9_]*)\\}|([A-Za-z_][A-Za-z0-9_]*))"));
    QString out;
    qsizetype last = 0;
    auto it = reference.globalMatch(word);
    while (it.hasNext()) {
        const auto match = it.next();
        const QString name = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
        const auto value = variables.constFind(name);
        if (value == variables.cend()) return std::nullopt;
        out += QStringView(word).mid(last, match.capturedStart() - last);
        out += *value;
        last = match.capturedEnd();
    }
    out += QStringView(word).mid(last);
    return out;
}

void addProgramsOfCommand(QStringList words, int depth, QStringList& programs);

void addProgram(const QString& path, int depth, QStringList& programs)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile()) return;
    if (ProcessProgram::isInterpreter(QFileInfo(canonical).fileName())) return;
    if (!programs.contains(canonical)) programs << canonical;
    if (depth < maximumWrapperDepth && isShell(shebangInterpreter(canonical))) {
        for (const QString& program : DesktopEntryIndex::programsOfWrapper(canonical, depth + 1))
            if (!programs.contains(program)) programs << program;
    }
}

void addProgramsOfCommand(QStringList words, int depth, QStringList& programs)
{
    static const QRegularExpression assignment(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*="));
    // env [-i] [-u NAME] [NAME=value]... program
    while (!words.isEmpty()) {
        const QString& first = words.first();
        if (QFileInfo(first).fileName() == QLatin1String("env") || assignment.match(first).hasMatch() ||
            (first.startsWith(QLatin1Char('-')) && first != QLatin1String("-"))) {
            if (first == QLatin1String("-u") && words.size() > 1) words.removeFirst();
            words.removeFirst();
            continue;
        }
        break;
    }
    if (words.isEmpty()) return;
    if (isSandboxLauncher(QFileInfo(words.first()).fileName())) return;
    const QString path = resolveOnPath(words.first());
    if (path.isEmpty()) return;
    const QString interpreter = QFileInfo(QFileInfo(path).canonicalFilePath()).fileName();
    if (ProcessProgram::isInterpreter(interpreter) ||
        ProcessProgram::isInterpreter(QFileInfo(path).fileName())) {
        const auto program = ProcessProgram::interpretedProgram(interpreter, words);
        if (program) addProgram(resolveOnPath(*program), depth, programs);
        return;
    }
    addProgram(path, depth, programs);
}

} // namespace

QStringList DesktopEntryIndex::programsOfWrapper(const QString& scriptPath, int depth)
{
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(file.read(maximumScriptSize));
    const QString scriptDir = QFileInfo(scriptPath).absolutePath();

    static const QRegularExpression assignment(QStringLiteral(
        "^\\s*(?:export\\s+|readonly\\s+|local\\s+|declare\\s+)?([A-Za-z_][A-Za-z0-9_]*)=(.*)$"));
    QHash<QString, QString> variables;
    QStringList programs;
    QString pending;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        QString line = pending + raw;
        pending.clear();
        if (line.endsWith(QLatin1Char('\\'))) {
            line.chop(1);
            pending = line;
            continue;
        }
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;

        if (const auto match = assignment.match(line); match.hasMatch()) {
            const QStringList value = shellWords(match.captured(2));
            const QString written = value.value(0);
            // HERE=$(dirname "$(readlink -f "$0")"): the script's own folder.
            if (written.contains(QLatin1String("dirname")))
                variables.insert(match.captured(1), scriptDir);
            else if (!written.contains(QLatin1String("$(")) && !written.contains(QLatin1Char('`')))
                if (const auto expanded = expand(written, variables))
                    variables.insert(match.captured(1), *expanded);
            continue;
        }

        // The part of the line that runs the program: after "exec", or the
        // command that is handed the script's arguments.
        static const QRegularExpression separators(
            QStringLiteral("\\s*(?:;|&&|\\|\\||\\bthen\\b|\\bdo\\b|\\belse\\b)\\s*"));
        for (const QString& command : line.split(separators, Qt::SkipEmptyParts)) {
            QStringList words = shellWords(command);
            const bool isExec = !words.isEmpty() && words.first() == QLatin1String("exec");
            const bool passesArguments =
                command.contains(QLatin1String("$@")) || command.contains(QLatin1String("$*"));
            if (!isExec && !passesArguments) continue;
            if (isExec) {
                words.removeFirst();
                while (!words.isEmpty() && words.first().startsWith(QLatin1Char('-'))) {
                    if (words.first() == QLatin1String("-a") && words.size() > 1) words.removeFirst();
                    words.removeFirst();
                }
            }
            QStringList expanded;
            for (const QString& word : words) {
                if (word == QLatin1String("$@") || word == QLatin1String("$*")) break;
                const auto value = expand(word, variables);
                if (!value) break;
                expanded << *value;
            }
            addProgramsOfCommand(expanded, depth, programs);
        }
    }
    return programs;
}

QStringList DesktopEntryIndex::programsOfEntry(const DesktopEntry& entry)
{
    QStringList programs;
    addProgramsOfCommand(entry.execArguments(), 0, programs);
    if (const auto tryExec = entry.value(QStringLiteral("TryExec")); tryExec && !tryExec->isEmpty())
        addProgramsOfCommand({*tryExec}, 0, programs);
    return programs;
}

DesktopEntryIndex::DesktopEntryIndex(const QList<DesktopEntry>& entries)
{
    QList<QPair<QStringList, QString>> wrapped;
    for (const DesktopEntry& entry : entries) {
        if (const auto wmClass = entry.value(QStringLiteral("StartupWMClass"));
            wmClass && !wmClass->isEmpty())
            if (!m_byWindowClass.contains(*wmClass)) m_byWindowClass.insert(*wmClass, entry.path());
        const QStringList programs = programsOfEntry(entry);
        // An entry's own program goes before what other entries' wrappers run.
        if (!programs.isEmpty() && !m_byProgram.contains(programs.first()))
            m_byProgram.insert(programs.first(), entry.path());
        wrapped.append({programs.mid(1), entry.path()});
        QStringList names{QFileInfo(entry.executable()).fileName()};
        if (!programs.isEmpty()) names << QFileInfo(programs.first()).fileName();
        for (const QString& name : names)
            if (!name.isEmpty() && !ProcessProgram::isInterpreter(name) && !isSandboxLauncher(name) &&
                !m_byProgramName.contains(name))
                m_byProgramName.insert(name, entry.path());
    }
    for (const auto& [programs, path] : wrapped)
        for (const QString& program : programs)
            if (!m_byProgram.contains(program)) m_byProgram.insert(program, path);
}

QString DesktopEntryIndex::entryForWindowClass(const QString& className, const QString& instance) const
{
    if (!className.isEmpty())
        if (const QString path = m_byWindowClass.value(className); !path.isEmpty()) return path;
    if (!instance.isEmpty()) return m_byWindowClass.value(instance);
    return {};
}

QString DesktopEntryIndex::entryForProgram(const QString& programPath) const
{
    if (programPath.isEmpty()) return {};
    return m_byProgram.value(programPath);
}

QString DesktopEntryIndex::entryForProgramName(const QString& name) const
{
    if (name.isEmpty()) return {};
    return m_byProgramName.value(name);
}

} // namespace platform::workspace
