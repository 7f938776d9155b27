#pragma once

#include <QStringList>

class ZRActivity;

// Skype: the name of the open conversation, from the header of its web page,
// becomes the sample's path component. HelperPreferences
// "SkypeInfoExtractorEnabled" set to false switches it off.
class SkypeInfoExtractor {
public:
    SkypeInfoExtractor() = delete;

    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);
};
