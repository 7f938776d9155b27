#pragma once

#include "service/ZRAppleScriptInfoExtractor.h"

#include <QStringList>

class ZRActivity;

// Browsers of the Chromium family, Arc among them: the private flag, a cleaned
// window title and the front tab's address. Records the consent itself, when
// window 1 resolves.
class ZRChromeInfoExtractor {
public:
    static const ZRAppleScriptInfoExtractor& extractorClass();
    // The browsers it serves, with "ZRChromeInfoExtractor_extraBundleIdentifier"
    // from the service's defaults when that is a non-empty string.
    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);

    // "ZRChromeInfoExtractor_shouldSkipTitleSanitization" is read once per
    // process; tests read it again after this.
    static void resetSettingsForTesting();
};
