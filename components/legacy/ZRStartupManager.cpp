#include "components/legacy/ZRStartupManager.h"
#include "platform/foundation/AtomicFile.h"

#include "platform/workspace/DesktopEntry.h"

#include "components/legacy/ZRHelper.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ZelmorLegacy {

namespace {

const QString kGroupHeader = QStringLiteral("[Desktop Entry]");

struct EntryLine {
    QString key; // empty for comments, blank lines and group headers
    QString value;
};

// Key-file escapes of a string value, applied after the Exec quoting.
QString escapeString(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

EntryLine parseLine(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    if (equals <= 0) return {};
    return {trimmed.left(equals).trimmed(), trimmed.mid(equals + 1).trimmed()};
}

// The lines of the file and the range [begin, end) of its [Desktop Entry] group.
struct Entry {
    QStringList lines;
    qsizetype groupBegin = -1;
    qsizetype groupEnd = -1;

    std::optional<QString> value(const QString& key) const
    {
        for (qsizetype i = groupBegin; i >= 0 && i < groupEnd; ++i) {
            const EntryLine line = parseLine(lines.at(i));
            if (line.key == key) return line.value;
        }
        return std::nullopt;
    }
};

std::optional<Entry> readEntry()
{
    QFile file(ZRStartupManager::autostartEntryPath());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    Entry entry;
    entry.lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < entry.lines.size(); ++i) {
        const QString trimmed = entry.lines.at(i).trimmed();
        if (!trimmed.startsWith(QLatin1Char('['))) continue;
        if (entry.groupBegin >= 0) {
            entry.groupEnd = i;
            break;
        }
        if (trimmed == kGroupHeader) entry.groupBegin = i + 1;
    }
    if (entry.groupBegin < 0) return entry;
    if (entry.groupEnd < 0) entry.groupEnd = entry.lines.size();
    return entry;
}

bool writeEntry(const QString& content)
{
    const QString path = ZRStartupManager::autostartEntryPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (const auto error = platform::writeFileAtomically(path, content.toUtf8())) {
        qCWarning(lcZelmor) << "Cannot write the login entry" << path << "-" << *error;
        return false;
    }
    return true;
}

std::optional<QString> validProgram(const QString& program)
{
    if (program.isEmpty() || !QDir::isAbsolutePath(program)) {
        qCWarning(lcZelmor) << "The tracker's program path must be absolute:" << program;
        return std::nullopt;
    }
    return program;
}

bool isExistingProgram(const QString& program)
{
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString ZRStartupManager::autostartEntryPath()
{
    return platform::paths::xdgConfigHome() + QStringLiteral("/autostart/info.vantorex.ZelmorHelper.desktop");
}

QString ZRStartupManager::execValue(const QString& program)
{
    // Quoted whole, so that no character of the path is reserved; inside the quotes
    // '"', '`', '$' and '\' take a backslash, and '%' is doubled for the field codes.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return escapeString(quoted);
}

std::optional<QStringList> ZRStartupManager::execArguments(const QString& value)
{
    const QString text = platform::workspace::unescapeDesktopEntryString(value);
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < text.size() &&
                QStringLiteral("\"`$\\").contains(text.at(i + 1))) {
                current += text.at(++i);
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inArgument) arguments.append(current);
            current.clear();
            inArgument = false;
        } else if (c == QLatin1Char('"')) {
            inQuotes = inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inQuotes) return std::nullopt;
    if (inArgument) arguments.append(current);
    // Field codes come after the quoting: "%%" is a literal percent sign.
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

bool ZRStartupManager::shouldStartAtLogin()
{
    const std::optional<Entry> entry = readEntry();
    if (!entry || entry->groupBegin < 0) return false;
    if (entry->value(QStringLiteral("Hidden")) == QStringLiteral("true")) return false;
    if (entry->value(QStringLiteral("X-GNOME-Autostart-enabled")) == QStringLiteral("false")) return false;
    return entry->value(QStringLiteral("Exec")).has_value();
}

bool ZRStartupManager::setShouldStartAtLogin(bool shouldStart)
{
    if (!shouldStart) {
        QFile file(autostartEntryPath());
        if (!file.exists() || file.remove()) return true;
        qCWarning(lcZelmor) << "Cannot remove the login entry" << file.fileName() << "-"
                            << file.errorString();
        return false;
    }
    const std::optional<QString> program = validProgram(ZRHelper::helperExecutablePath());
    if (!program) return false;
    const QString name = QCoreApplication::translate(
        "ZRStartupManager", "Zelmor Tracker",
        "Name of the tracker in the desktop's list of programs that start at login.");
    return writeEntry(kGroupHeader + QStringLiteral("\nType=Application\nName=") + escapeString(name) +
                      QStringLiteral("\nExec=") + execValue(*program) + QStringLiteral("\nTerminal=false\n"));
}

bool ZRStartupManager::migrateInvalidHelperLoginItems()
{
    std::optional<Entry> entry = readEntry();
    if (!entry || entry->groupBegin < 0) return false;
    const std::optional<QString> exec = entry->value(QStringLiteral("Exec"));
    const std::optional<QStringList> arguments = exec ? execArguments(*exec) : std::nullopt;
    if (arguments && !arguments->isEmpty() && isExistingProgram(arguments->constFirst())) return false;

    const std::optional<QString> program = validProgram(ZRHelper::helperExecutablePath());
    if (!program || !isExistingProgram(*program)) {
        qCWarning(lcZelmor) << "The login entry names no program, and there is no tracker to point it at";
        return false;
    }
    const QString execLine = QStringLiteral("Exec=") + execValue(*program);
    bool replaced = false;
    for (qsizetype i = entry->groupBegin; i < entry->groupEnd; ++i) {
        if (parseLine(entry->lines.at(i)).key == QStringLiteral("Exec")) {
            entry->lines[i] = execLine;
            replaced = true;
        }
    }
    if (!replaced) entry->lines.insert(entry->groupBegin, execLine);
    if (!writeEntry(entry->lines.join(QLatin1Char('\n')))) return false;
    qCInfo(lcZelmor) << "Pointed the login entry at" << *program;
    return true;
}

} // namespace ZelmorLegacy
