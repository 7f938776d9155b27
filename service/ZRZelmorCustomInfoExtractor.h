#pragma once

#include "service/ZRAppleScriptInfoExtractor.h"

class ZRActivity;

// Asks an application for the path of what is in front with the get-paths
// event: Ulysses editions with 'Ulys'/'Gpat', every other application with
// 'Zlmr'/'Gpat'. A list of strings becomes the path components, a string the
// document path.
class ZRZelmorCustomInfoExtractor {
public:
    static const ZRAppleScriptInfoExtractor& extractorClass();
    // Registers the applications known to answer the event.
    static void load();
    static void writeDetailsForActivity(ZRActivity& activity);
};
