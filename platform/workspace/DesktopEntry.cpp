#include "platform/workspace/DesktopEntry.h"

#include "platform/foundation/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QSet>

#include <limits>

namespace platform::workspace {

namespace {

QStringList dataDirectories()
{
    QStringList dirs;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty()) home = QString(platform::paths::homeDirectory() + QStringLiteral("/.local/share"));
    dirs << home;
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty()) system = QStringLiteral("/usr/local/share/:/usr/share/");
    for (const QString& d : system.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        dirs << d;
    for (QString& d : dirs)
        d = QDir::cleanPath(d);
    dirs.removeDuplicates();
    return dirs;
}

QString normalisedIdentifier(QString identifier)
{
    if (identifier.endsWith(QLatin1String(".desktop"))) identifier.chop(8);
    return identifier;
}

} // namespace

QString unescapeDesktopEntryString(const QString& raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        const QChar next = raw.at(++i);
        switch (next.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            out += QLatin1Char('\\');
            out += next;
            break;
        }
    }
    return out;
}

std::optional<DesktopEntry> DesktopEntry::load(const QString& path, const QString& identifier)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    DesktopEntry entry;
    entry.m_path = QFileInfo(path).absoluteFilePath();
    entry.m_identifier = identifier.isEmpty() ? normalisedIdentifier(QFileInfo(path).fileName())
                                              : normalisedIdentifier(identifier);
    bool inGroup = false;
    bool sawGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            sawGroup = sawGroup || inGroup;
            continue;
        }
        if (!inGroup) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) continue;
        const QString key = line.left(equals).trimmed();
        if (!entry.m_values.contains(key))
            entry.m_values.insert(key, unescapeDesktopEntryString(line.mid(equals + 1).trimmed()));
    }
    if (!sawGroup) return std::nullopt;
    if (entry.value(QStringLiteral("Type")).value_or(QStringLiteral("Application")) !=
        QLatin1String("Application"))
        return std::nullopt;
    return entry;
}

QStringList DesktopEntry::applicationDirectories()
{
    QStringList dirs;
    for (const QString& d : dataDirectories())
        dirs << QString(d + QStringLiteral("/applications"));
    return dirs;
}

std::optional<DesktopEntry> DesktopEntry::find(const QString& identifier)
{
    const QString id = normalisedIdentifier(identifier);
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.startsWith(QLatin1Char('.'))) return std::nullopt;
    for (const QString& dir : applicationDirectories()) {
        // "kde-konsole" may live at kde/konsole.desktop: try each dash as a folder.
        QStringList candidates{id};
        for (qsizetype i = id.indexOf(QLatin1Char('-')); i > 0; i = id.indexOf(QLatin1Char('-'), i + 1)) {
            QString sub = id;
            sub[i] = QLatin1Char('/');
            candidates << sub;
        }
        for (const QString& candidate : candidates) {
            const QString path = QString(dir + QLatin1Char('/') + candidate + QStringLiteral(".desktop"));
            if (!QFileInfo(path).isFile()) continue;
            auto entry = load(path, id);
            if (!entry) continue;
            if (entry->isHidden()) return std::nullopt;
            return entry;
        }
    }
    return std::nullopt;
}

QList<DesktopEntry> DesktopEntry::all()
{
    QList<DesktopEntry> entries;
    QSet<QString> seen;
    for (const QString& dir : applicationDirectories()) {
        QDirIterator it(dir, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QString id = QDir(dir).relativeFilePath(path);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            id = normalisedIdentifier(id);
            if (seen.contains(id)) continue;
            seen.insert(id);
            auto entry = load(path, id);
            if (entry && !entry->isHidden()) entries << *entry;
        }
    }
    return entries;
}

std::optional<QString> DesktopEntry::value(const QString& key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend()) return std::nullopt;
    return *it;
}

QString DesktopEntry::localizedName() const
{
    const QString locale = QLocale().name(); // "de_DE"
    const QString language = locale.section(QLatin1Char('_'), 0, 0);
    for (const QString& key : {QString(QStringLiteral("Name[") + locale + QLatin1Char(']')),
                               QString(QStringLiteral("Name[") + language + QLatin1Char(']'))}) {
        if (const auto v = value(key); v && !v->isEmpty()) return *v;
    }
    return name();
}

QString DesktopEntry::executable() const
{
    if (const auto tryExec = value(QStringLiteral("TryExec")); tryExec && !tryExec->isEmpty())
        return *tryExec;
    return execArguments().value(0);
}

QStringList DesktopEntry::execArguments() const
{
    const QString exec = value(QStringLiteral("Exec")).value_or(QString()).trimmed();
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (c == QLatin1Char('\\') && quoted && i + 1 < exec.size()) {
            word += exec.at(++i);
        } else if (c == QLatin1Char('%') && i + 1 < exec.size() && exec.at(i + 1) == QLatin1Char('%')) {
            word += exec.at(++i); // a literal % in the program's path
        } else if (c.isSpace() && !quoted) {
            if (inWord) words << word;
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('%') && i + 1 < exec.size()) {
            // "%%" is a percent sign; every other field code stands for what the
            // launcher fills in, and a word of only a code is dropped.
            const QChar code = exec.at(++i);
            if (code == QLatin1Char('%')) word += code;
            inWord = inWord || code == QLatin1Char('%');
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words << word;
    return words;
}

bool DesktopEntry::isHidden() const
{
    return value(QStringLiteral("Hidden")) == QStringLiteral("true");
}

std::optional<QString> DesktopEntry::iconFilePath() const
{
    const QString icon = this->icon().value_or(QString());
    if (icon.isEmpty()) return std::nullopt;
    if (QDir::isAbsolutePath(icon)) {
        if (QFileInfo(icon).isFile()) return icon;
        return std::nullopt;
    }
    if (icon.contains(QLatin1Char('/'))) return std::nullopt;

    static const QStringList extensions{QStringLiteral(".svg"), QStringLiteral(".png"),
                                        QStringLiteral(".xpm")};
    QStringList bases{QString(platform::paths::homeDirectory() + QStringLiteral("/.icons"))};
    for (const QString& d : dataDirectories())
        bases << QString(d + QStringLiteral("/icons"));
    QStringList themes;
    if (!QIcon::themeName().isEmpty()) themes << QIcon::themeName();
    if (!themes.contains(QStringLiteral("hicolor"))) themes << QStringLiteral("hicolor");

    for (const QString& theme : themes) {
        QString best;
        int bestSize = -1;
        for (const QString& base : bases) {
            const QDir themeDir(QString(base + QLatin1Char('/') + theme));
            if (!themeDir.exists()) continue;
            for (const QString& sizeDir : themeDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                // "scalable" beats every fixed size; "48x48" and "48x48@2" count as 48.
                const int size = sizeDir == QLatin1String("scalable")
                                     ? std::numeric_limits<int>::max()
                                     : sizeDir.section(QLatin1Char('x'), 0, 0).toInt();
                const QDir sized(themeDir.filePath(sizeDir));
                for (const QString& context : sized.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                    for (const QString& ext : extensions) {
                        const QString path = QDir(sized.filePath(context)).filePath(QString(icon + ext));
                        if (size > bestSize && QFileInfo(path).isFile()) {
                            best = path;
                            bestSize = size;
                        }
                    }
                }
            }
        }
        if (!best.isEmpty()) return best;
    }
    for (const QString& d : dataDirectories()) {
        for (const QString& ext : extensions) {
            const QString path = QString(d + QStringLiteral("/pixmaps/") + icon + ext);
            if (QFileInfo(path).isFile()) return path;
        }
    }
    return std::nullopt;
}

} // namespace platform::workspace
