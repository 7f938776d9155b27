#pragma once

#include <QStringList>

class ZRActivity;

// WhatsApp: the name of the open conversation, from the heading of its toolbar
// (native application) or from the banner of its web page (web-based one),
// becomes the sample's path component.
class WhatsAppInfoExtractor {
public:
    WhatsAppInfoExtractor() = delete;

    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);
};
