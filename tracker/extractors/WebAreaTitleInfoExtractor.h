#pragma once

#include <QString>
#include <QStringList>

class ZRActivity;

// Applications that show their content in a web area (Canva, Superhuman): the
// window title becomes the title of the page inside the window, without the
// application's own name at its end.
class WebAreaTitleInfoExtractor {
public:
    WebAreaTitleInfoExtractor() = delete;

    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);

    // " • " (U+2022 between blanks) before the application's name.
    static const QString& nameSeparator();
};
