#pragma once

#include "service/ZRAppleScriptInfoExtractor.h"

#include <QStringList>

class ZRActivity;

// Safari: the address and name of the document that the front window shows,
// where the tracker found none.
class ZRLegacySafariInfoExtractor {
public:
    static const ZRAppleScriptInfoExtractor& extractorClass();
    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);
};
