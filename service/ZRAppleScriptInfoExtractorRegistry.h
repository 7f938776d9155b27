#pragma once

#include "service/ZRAppleScriptInfoExtractor.h"
#include "shared/ZRAutomationConsentState.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

class ZRActivity;

// Picks the Apple-event extractor of an application by bundle identifier, lets
// other applications opt in to the get-paths event through
// "ZLMRSupportsAppleEventsBasedTracking" in their bundle, marks applications
// no extractor serves, and records the automation-consent state. Class methods
// only; the tables live as long as the process. Everything but the consent query's
// background work runs on the main queue.
class ZRAppleScriptInfoExtractorRegistry {
public:
    // How long a consent query may take before it reports timedOut.
    static constexpr std::chrono::milliseconds consentWait{100};
    static constexpr const char* optInKey = "ZLMRSupportsAppleEventsBasedTracking";

    // Registers every extractor class, once; the service's entry point calls it
    // before the first request.
    static void registerExtractors();

    // Stores the class for the identifier; a null class or an empty identifier
    // does nothing. A later registration of the same identifier replaces the earlier.
    static void addApplicationInfoExtractor(const ZRAppleScriptInfoExtractor* extractorClass,
                                            const QString& bundleIdentifier);
    static const ZRAppleScriptInfoExtractor* extractorForBundleIdentifier(const QString& bundleIdentifier);

    static void callInfoExtractorForActivity(ZRActivity& activity);

    static ZRAutomationConsentState automationConsentForBundleIdentifier(const QString& bundleIdentifier,
                                                                         bool promptIfNeeded);
    static void recordAutomationConsentForActivity(ZRActivity& activity);
    static bool isConsentQueryInFlight();

    // The bundle folder found by walking up from an executable: the URL itself and
    // at most 20 ancestors, the first whose last path component ends in ".app".
    static std::optional<QUrl> bundleURLFromExecutable(const QUrl& executableURL);

    // Empties the tables (tests only; never while a consent query is in flight).
    static void resetForTesting();
};
