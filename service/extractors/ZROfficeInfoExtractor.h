#pragma once

#include "service/ZRAppleScriptInfoExtractor.h"

#include <QStringList>

class ZRActivity;

// Word, Excel and PowerPoint: the active document's full name, where the tracker
// found no file path. Registered only when "ZROfficeInfoExtractor.enabled" is
// true in the service's defaults: bundleIdentifiers() is empty otherwise.
class ZROfficeInfoExtractor {
public:
    static const ZRAppleScriptInfoExtractor& extractorClass();
    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);
};
