#include "service/DesktopEntry.h"

#include <QFile>

std::optional<DesktopEntry> DesktopEntry::load(const QString& path)
{
    QFile file(path);
    // Desktop entries are small; anything far larger is not one.
    if (file.size() > 1024 * 1024 || !file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    DesktopEntry entry;
    bool inMainGroup = false;
    bool sawMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        if (!inMainGroup) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) continue;
        const QString key = line.left(equals).trimmed();
        if (key.contains(QLatin1Char('['))) continue; // localised variant
        if (!entry.m_values.contains(key)) entry.m_values.insert(key, line.mid(equals + 1).trimmed());
    }
    if (!sawMainGroup) return std::nullopt;
    return entry;
}

std::optional<QString> DesktopEntry::value(const QString& key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend()) return std::nullopt;
    return *it;
}

QString DesktopEntry::executable() const
{
    QString exec = value(QStringLiteral("Exec")).value_or(QString()).trimmed();
    if (exec.startsWith(QLatin1Char('"'))) {
        const qsizetype end = exec.indexOf(QLatin1Char('"'), 1);
        return end > 0 ? exec.mid(1, end - 1) : QString();
    }
    return exec.section(QLatin1Char(' '), 0, 0);
}
