#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class ZRActivity;

// Safari and Safari Technology Preview: marks private windows (by the window
// title and by the address field, in the user's languages as Safari's own
// localised strings give them), moves a profile name from the front of the
// window title to its end, and records the address field's text as the
// document path.
class SafariInfoExtractor {
public:
    SafariInfoExtractor() = delete;

    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);

    // Rewrites "Profile — Page" as "Page — Profile" when the History menu's
    // first item ("ShowHistory") names the profile.
    static void moveProfileNameToEnd(ZRActivity& activity);

    // "de-CH" and "de_CH" give "de"; an identifier without either separator
    // is its own code.
    static QString languageCode(const QString& languageIdentifier);

    // The lower-cased localised texts of the four private-window keys in the
    // user's preferred languages, without duplicates; built once per process.
    // Empty texts are left out: they would be found in every title.
    static const QStringList& privateWindowMarkers();
    // The markers followed by "priv".
    static const QStringList& addressFieldPrivateMarkers();
    // " — " (U+2014 between blanks).
    static const QString& titleSeparator();

    // The keys looked up in each localised-strings file, in order.
    static const QStringList& privateWindowKeys();
    // The folder of Safari's "<code>.lproj/Localizable.strings" files:
    // HelperPreferences string "SafariInfoExtractor_localizedStringsFolder",
    // else the folder inside Safari's framework; read when the markers are built.
    static QString localizedStringsFolder();
    static QString localizedStringsPath(const QString& languageCode);

    // The user's preferred languages, most preferred first.
    static QStringList preferredLanguages();

    // For tests: languages to use instead of the system's (none: the system's),
    // and forgetting the values built once so the next use builds them anew.
    static void setPreferredLanguagesForTesting(std::optional<QStringList> languages);
    static void resetProcessWideValuesForTesting();
};
