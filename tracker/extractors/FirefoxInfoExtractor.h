#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

class ZRActivity;

// How one window of a session document matches a window title, with the
// address that goes with the match.
struct FirefoxWindowMatch {
    enum class Kind {
        selectedTab, // the current entry of the selected tab has the title
        otherTab,    // the last entry of another tab has the title
        untitled,    // no title was given: the selected tab's address
        noMatch,     // nothing has the title (the selected tab's address, unused)
    };
    Kind kind = Kind::noMatch;
    std::optional<QString> address;

    bool operator==(const FirefoxWindowMatch&) const = default;
};

// Firefox-family browsers: marks private-browsing windows and records the
// address of the page in front, read from the address bar or, when no window
// shows one there, from the session-restore files of the profiles (the page
// whose title equals the window title). A session file is decoded again only
// when it changed.
class FirefoxInfoExtractor {
public:
    FirefoxInfoExtractor() = delete;

    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);

    // "org.mozilla.firefoxdeveloperedition" and its Linux desktop entry.
    static bool isDeveloperEdition(const std::optional<QString>& bundleIdentifier);

    // HelperPreferences "FirefoxInfoExtractor_extraPrivateBrowsingSuffix"; none
    // when unset. Read once per process.
    static std::optional<QString> extraPrivateBrowsingSuffix();
    // HelperPreferences "FirefoxInfoExtractor_ignoreUrlBarWhileFocused"; unset
    // counts as true. Read once per process.
    static bool ignoreUrlBarWhileFocused();
    static void resetProcessWideSettingsForTesting();

    // The folders that hold the profiles: the macOS one, the XDG and the
    // older Linux place, the Flatpak's two, the Snap's and LibreWolf's.
    static QStringList profilesFolders();
    // The profiles of one such folder: those its profiles.ini and installs.ini
    // name; without either, every entry of the folder.
    static QStringList profilesIn(const QString& folder);
    // The window title without the browser's name that Linux window titles end
    // with (" — Mozilla Firefox" and the like); unchanged without one.
    static QString titleWithoutBrowserSuffix(const QString& title);
    // Of the given paths, those that exist and have a modification date,
    // newest first (equal dates keep the given order).
    static QStringList sessionFileCandidates(const QStringList& paths);

    // The address of the front window's page in a session document.
    static std::optional<QString> url(const QJsonObject& inSession,
                                      const std::optional<QString>& windowTitle);
    static FirefoxWindowMatch match(const QJsonObject& window, const std::optional<QString>& windowTitle);
    static std::optional<QJsonObject> currentEntryOfSelectedTab(const QJsonObject& in);
    static std::optional<QJsonObject> lastEntry(const QJsonObject& of);

    // The address from the session files of the profiles, newest file first.
    static std::optional<QString> urlFromSessionFiles(const std::optional<QString>& bundleIdentifier,
                                                      const std::optional<QString>& windowTitle);
    // The session document of a file, decoded once for each size and
    // modification time it has; none for a missing or broken file.
    static std::optional<QJsonObject> session(const QString& path);
    static std::optional<QJsonObject> decodeSession(const QString& path, const QByteArray& data);
    // The address one session file gives for the title; worked out once for
    // each title while the file stays unchanged.
    static std::optional<QString> urlFromSessionFile(const QString& path,
                                                     const std::optional<QString>& windowTitle);
    // The address from the bytes of one file ("...jsonlz4" ones are decoded first).
    static std::optional<QString> urlFromSessionFileData(const QString& path, const QByteArray& data,
                                                         const std::optional<QString>& windowTitle);
};
