#pragma once

#include <QString>

class ZRActivity;

// An Apple-event extractor class: stateless, with one class method that fills
// the activity's details in place. The registry holds extractors as pointers to
// these descriptions, one per class.
struct ZRAppleScriptInfoExtractor {
    using WriteDetails = void (*)(ZRActivity& activity);

    QString className;
    WriteDetails writeDetailsForActivity = nullptr;
};
