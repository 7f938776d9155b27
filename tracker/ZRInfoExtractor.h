#pragma once

#include "components/ui/InfoLoggerAccessibilityStatsProvider.h"
#include "tracker/extractors/ZRApplicationInfoExtractor.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ZRActivity;

// The tracker's side of every sample, with class methods only and process-wide
// state: the sampler builds the activity of the frontmost application from its
// main and focused windows and the window list; the registry then runs the one
// extractor of that application. Both run on the sampling loop's thread, one
// sample at a time.
//
// Settings come from the tracker's standard user defaults. The lists, the title
// expressions and the messaging timeout are made once, on first use, so a change
// of their keys takes effect at the next start; the switches are read at every
// sample.
class ZRInfoExtractor {
public:
    ZRInfoExtractor() = delete;

    // ---- Sampler

    // A new activity for the frontmost application, or none when nothing is in
    // front, the application is always ignored, or "ZRInfoExtractor_skipAllTracking"
    // is set.
    static std::shared_ptr<ZRActivity> currentActivity();

    // Applications never read through accessibility: a built-in list, or
    // exactly the entries of "extraNoAccessibilityApplicationBundleIdentifiers"
    // when that key holds an array of strings (an empty one empties the set).
    static QSet<QString> noAccessibilityApplicationBundleIdentifiers();
    // Applications for which no sample is made, by identifier and by the file
    // name of their executable, each extended by its "extra..." key.
    static const QSet<QString>& alwaysIgnoredApplicationBundleIdentifiers();
    static const QSet<QString>& alwaysIgnoredExecutableNames();
    // Applications whose windows are not read at all (the tracker itself among
    // them), extended by "extraNoWindowTitleApplicationBundleIdentifiers".
    static const QSet<QString>& noWindowTitleApplicationBundleIdentifiers();

    // The accessibility statistics (InfoLoggerAccessibilityStatsProvider).
    static ZelmorUI::InfoLoggerAccessibilityStatsProvider& accessibilityStatsProvider();

    // Sets the system-wide accessibility messaging timeout from
    // "ZRInfoExtractor_globalAccessibilityTimeout" (seconds; anything but a
    // number gives 2.0). Only the first call does anything.
    static void configureGlobalMessagingTimeout();

    // The three title expressions, in the order they apply: a trailing asterisk,
    // a trailing dash with "Edited", a leading "Edited" with a dash.
    static const QList<QRegularExpression>& makeTitleCleanupExpressions();
    // A trailing parenthesised part that starts with a digit (a message count),
    // removed from the document titles of two mail applications.
    static const QRegularExpression& mailDocumentTitleExpression();
    // Removes the marks applications add to titles: every match of the title
    // expressions in the window and document titles, the direction marks of the
    // window title, and the message count of a mail application's document title.
    static void AXWindowTitleCleanup(ZRActivity& activity);

    // ---- Registry

    // Registers every extractor, in a fixed order, once per process; runs before
    // the first lookup by itself. Call it before adding registrations of your own.
    static void load();

    // Maps an identifier (exact, letter case included) to an extractor class; a
    // later registration of the same identifier replaces the earlier one. A
    // class that is no ZRApplicationInfoExtractor, or an empty identifier, is
    // ignored.
    static void addApplicationInfoExtractor(const ZRApplicationInfoExtractorClass& extractor,
                                            const QString& forBundleIdentifier);
    template <typename T> static void addApplicationInfoExtractor(const QString& forBundleIdentifier)
    {
        addApplicationInfoExtractor(ZRApplicationInfoExtractorClass::of<T>(), forBundleIdentifier);
    }

    // One row of the registration table: an extractor, its identifiers, and the
    // standard-defaults key of a string that registers one more identifier for
    // it (none when empty). Rows register in order, so a later row takes over an
    // identifier that an earlier one also names.
    struct Registration {
        ZRApplicationInfoExtractorClass extractor;
        QStringList bundleIdentifiers;
        QString extraBundleIdentifierKey;
    };
    static QList<Registration> registrationTable();
    static void registerExtractors(const QList<Registration>& table);

    // Identifier to extractor; absent until the first accepted registration.
    static const std::optional<QHash<QString, ZRApplicationInfoExtractorClass>>& registeredExtractors();

    // Runs exactly one extractor on the activity: the one registered for its
    // identifier, else CatalystInfoExtractor; none at all without an identifier.
    static void callInfoExtractorForActivity(ZRActivity& activity);
};
