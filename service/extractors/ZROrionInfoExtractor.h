#pragma once

#include "service/ZRAppleScriptInfoExtractor.h"

#include <QStringList>

class ZRActivity;

// Orion: the current tab's address, and its name where the window title is empty
// or a placeholder.
class ZROrionInfoExtractor {
public:
    static const ZRAppleScriptInfoExtractor& extractorClass();
    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);
};
