#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class ZRActivity;

// Adobe Premiere Pro and After Effects put the full path of the open project
// file in the window title: it becomes the document path, and the title keeps
// what is left without the application's prefix and the unsaved marker.
class AdobeProjectPathInfoExtractor {
public:
    AdobeProjectPathInfoExtractor() = delete;

    // "com.adobe.PremierePro.10" to "com.adobe.PremierePro.29", then "com.adobe.AfterEffects".
    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);

    // The project path and the cleaned title of a window title; no path: neither.
    static std::pair<std::optional<QString>, std::optional<QString>>
    projectPathAndTitle(const QString& fromWindowTitle);

    // Each compiled once per process.
    static const QRegularExpression& projectPathExpression();
    static const QRegularExpression& afterEffectsPrefixExpression();
    static const QRegularExpression& premiereProPrefixExpression();
    // The patterns are constants: one that does not compile stops the program.
    static QRegularExpression makeExpression(const QString& pattern);
};
