#include "tracker/extractors/IniFile.h"

#include <QFile>

QString IniFile::Section::value(const QString& key) const
{
    for (const auto& [name, value] : entries) {
        if (name == key) return value;
    }
    return QString();
}

IniFile IniFile::read(const QString& path)
{
    QFile file(path);
    // Such lists are a few hundred bytes; anything far larger is no list of profiles.
    constexpr qint64 maximumSize = 1 << 20;
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumSize) return IniFile();
    IniFile ini = parse(file.read(maximumSize));
    ini.exists = true;
    return ini;
}

IniFile IniFile::parse(const QByteArray& text)
{
    IniFile ini;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            ini.sections.append({line.mid(1, line.size() - 2), {}});
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || ini.sections.isEmpty()) continue;
        ini.sections.last().entries.append({line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
    }
    return ini;
}
