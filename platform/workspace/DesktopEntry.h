#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::workspace {

// The value of a desktop-entry key with its escapes (\s \n \t \r \\) resolved;
// other escapes are kept as written, for the Exec quoting rules to read.
QString unescapeDesktopEntryString(const QString& raw);

// An application's desktop entry: the [Desktop Entry] group of its .desktop
// file. It stands for the application's bundle and information dictionary: the
// desktop-entry id (file name without ".desktop", with the sub-folder below
// applications/ joined by "-") is the bundle identifier, Name the display name,
// Icon the icon, and custom keys carry an "X-" prefix.
class DesktopEntry {
public:
    // Reads a .desktop file; none when it cannot be read or has no
    // [Desktop Entry] group of type Application.
    static std::optional<DesktopEntry> load(const QString& path, const QString& identifier = QString());

    // The folders searched for desktop entries, most important first:
    // $XDG_DATA_HOME/applications, then each $XDG_DATA_DIRS entry + /applications.
    static QStringList applicationDirectories();
    // The entry of an id ("org.gnome.Nautilus" or "org.gnome.Nautilus.desktop"),
    // following the folders' precedence; a Hidden entry hides the id.
    static std::optional<DesktopEntry> find(const QString& identifier);
    // Every visible entry, each id once, by precedence.
    static QList<DesktopEntry> all();

    QString path() const { return m_path; }
    QString identifier() const { return m_identifier; }
    // Name in the user's language where the entry has one.
    QString localizedName() const;
    QString name() const { return value(QStringLiteral("Name")).value_or(QString()); }
    // The application's own version, from the "X-AppVersion" key.
    std::optional<QString> version() const { return value(QStringLiteral("X-AppVersion")); }
    std::optional<QString> icon() const { return value(QStringLiteral("Icon")); }
    // The program TryExec or the first word of Exec names (unquoted).
    QString executable() const;
    // The words of Exec, unquoted, without the field codes (%f, %U, ...).
    QStringList execArguments() const;
    bool isHidden() const;

    // A key's value with escapes (\s \n \t \r \\) resolved; localised keys
    // are written as "Name[de]".
    std::optional<QString> value(const QString& key) const;
    QStringList keys() const { return m_values.keys(); }

    // The icon file: an absolute Icon path as it is, else the named icon from
    // the icon themes (the current one, then hicolor; scalable first, then the
    // largest size) or the pixmaps folders. None when nothing is found.
    std::optional<QString> iconFilePath() const;

private:
    QString m_path;
    QString m_identifier;
    QHash<QString, QString> m_values;
};

} // namespace platform::workspace
