#pragma once

#include <QStringList>

class ZRActivity;

// Apple Notes: the top line of the note selected in the list becomes the
// sample's path component; without one, the window title does, unless it is
// only the application's name.
class NotesInfoExtractor {
public:
    NotesInfoExtractor() = delete;

    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);
};
