#pragma once

#include <QStringList>

class ZRActivity;

// Discord: the server and channel names of the window title become the
// sample's path components, outermost first.
class DiscordInfoExtractor {
public:
    DiscordInfoExtractor() = delete;

    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);
};
