#pragma once

#include <QStringList>

class ZRActivity;

// Notion: the row of page links and buttons at the top of the page (where the
// page sits in the workspace) becomes the sample's path components; without
// one, the window title stands in for a missing document path.
class NotionInfoExtractor {
public:
    NotionInfoExtractor() = delete;

    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);
};
