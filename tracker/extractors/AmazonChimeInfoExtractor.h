#pragma once

#include <QStringList>

class ZRActivity;

// Amazon Chime: the name of the open conversation, the first non-empty text of
// the window's conversation pane, becomes the sample's path component.
class AmazonChimeInfoExtractor {
public:
    AmazonChimeInfoExtractor() = delete;

    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);
};
