#pragma once

#include <optional>

#include <QStringList>

class ZRActivity;

// The refinement every sample gets that went through accessibility, before any
// per-application extractor: the title and document of the document window
// behind a modal dialog, the only document among the application's windows, a
// save sheet, and the title of an installed web application of a Chromium
// browser. Reads the sample's candidate windows, their children, the
// application's window list once, and the first group of a candidate.
class GeneralAccessibilityInfoExtractor {
public:
    GeneralAccessibilityInfoExtractor() = delete;

    static void extractAdditionalInformationFor(ZRActivity& activity);

    // Each Chromium-based browser's identifier (except Brave's, whose web
    // applications are never read through accessibility) followed by ".app.":
    // the identifiers such browsers give to installed web applications. Made
    // once.
    static const QStringList& webAppBundleIdentifierPrefixes();

    // On Linux an installed web application of a Chromium-based browser is a
    // desktop entry "<browser>-<32-letter app id>-<profile>" (Chrome and
    // Chromium write "chrome-", Edge "msedge-", Brave "brave-", Vivaldi
    // "vivaldi-"). The browser's prefix of such an identifier ("chrome-"),
    // or none for any other identifier.
    static std::optional<QString> linuxWebApplicationBrowser(const QString& bundleIdentifier);

    // HelperPreferences switches, read once per process; unset means true.
    static bool preferTitleOfOnlyNonModalWindow();
    static bool fallBackToDocumentPathOfOnlyNonModalWindow();
    static bool fallBackToOnlyDocumentPathAmongAllWindows();
};
