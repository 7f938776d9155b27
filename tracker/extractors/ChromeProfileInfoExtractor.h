#pragma once

#include <QString>
#include <QStringList>

class ZRActivity;

// Google Chrome and Chromium: marks incognito and other private windows from
// the window title, and appends the profile name of the toolbar's avatar button
// to the title. The page address comes from the selected tab's document where
// the accessibility tree has it, else from the detail service.
class ChromeProfileInfoExtractor {
public:
    ChromeProfileInfoExtractor() = delete;

    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);

    // Title endings of private windows, tested in order, exactly.
    static const QStringList& privateWindowTitleSuffixes();
    // " – " between the title and the profile name.
    static const QString& profileSeparator();
};
