#pragma once

#include "service/ZRAppleScriptInfoExtractor.h"

#include <QStringList>

class ZRActivity;

// MarsEdit: the selected blog's name and the selected post's title.
class ZRMarsEditInfoExtractor {
public:
    static const ZRAppleScriptInfoExtractor& extractorClass();
    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);
};
