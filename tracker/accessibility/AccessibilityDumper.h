#pragma once

#include "platform/accessibility/Element.h"

#include <QString>
#include <QTextStream>

#include <optional>

// The two diagnostic launch modes of the tracker: the accessibility tree of an
// application's windows, and a copy of its icon file. The tracker's launch
// arguments call the first two methods (after waiting 3 s for the window dump)
// and then exit; the stream variants serve tests.
class AccessibilityDumper {
public:
    AccessibilityDumper() = delete;

    // Both write to standard output and return the exit status of the mode.
    static int dumpWindowsForApplicationWithBundleIdentifier(const QString& bundleIdentifier);
    static int dumpIconForApplicationWithPossibleBundleIdentifier(const QString& possibleBundleIdentifier);

    static int dumpApplicationWindows(const QString& bundleIdentifier, QTextStream& out);
    // 0 also when the application or its icon is not found (a message says
    // so); 1 when the copy cannot be made.
    static int dumpApplicationIcon(const QString& possibleBundleIdentifier, QTextStream& out);
    static void dumpWindow(const std::optional<platform::ax::Element>& window, const QString& name,
                           QTextStream& out);

    // The folder the icon copies go below ("Zelmor/AppIcons" inside it): the
    // user's Documents folder unless set (tests keep to their own folders).
    static QString documentsDirectory();
    static void setDocumentsDirectoryOverride(std::optional<QString> directory);

    // A file name made from text of another application: one path component,
    // without separators or control characters, never "." or "..", at most 255 bytes.
    static QString safeFileName(const QString& text);
};
