#pragma once

#include "service/ZRAppleScriptInfoExtractor.h"

#include <QStringList>

class ZRActivity;

// Coda: the file of document 1's current editor.
class ZRCodaInfoExtractor {
public:
    static const ZRAppleScriptInfoExtractor& extractorClass();
    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);
};
