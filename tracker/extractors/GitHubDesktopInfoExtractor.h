#pragma once

#include <QStringList>

class ZRActivity;

// GitHub Desktop: the text of the first button of the page's toolbar (the
// current repository) becomes the sample's path component.
class GitHubDesktopInfoExtractor {
public:
    GitHubDesktopInfoExtractor() = delete;

    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);
};
