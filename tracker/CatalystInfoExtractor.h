#pragma once

class ZRActivity;

// The extractor for every application without one of its own. Applications
// whose window holds an iOS content group show only their name as the window
// title; the real title sits in a heading three groups down, which this reads.
class CatalystInfoExtractor {
public:
    CatalystInfoExtractor() = delete;

    static void writeDetailsForActivity(ZRActivity& activity);
};
