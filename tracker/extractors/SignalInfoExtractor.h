#pragma once

#include <QStringList>

class ZRActivity;

// Signal Desktop: the name of the open conversation, from the header of the
// conversation panel of its web page, becomes the sample's path component.
class SignalInfoExtractor {
public:
    SignalInfoExtractor() = delete;

    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);
};
