#pragma once

#include <QHash>
#include <QString>

#include <optional>

// The [Desktop Entry] group of a .desktop file, unlocalised keys only.
class DesktopEntry {
public:
    static std::optional<DesktopEntry> load(const QString& path);

    std::optional<QString> value(const QString& key) const;
    // The program named by Exec (its first word, without quotes), or empty.
    QString executable() const;

private:
    QHash<QString, QString> m_values;
};
