#pragma once

#include "components/ui/InfoLoggerAccessibilityStatsProvider.h"

#include <QSet>
#include <QString>

#include <memory>

class ZRActivity;

// The tracker's side of every sample: which application is in front, and what
// its extractor adds. Until the accessibility sampler and the extractor registry
// are built, a sample is the frontmost application as the workspace knows it (or
// the owner of the active window), with no window details. Called on the sampling loop's thread.
class ZRInfoExtractor {
public:
    ZRInfoExtractor() = delete;

    // A new activity for the frontmost application, or none.
    static std::shared_ptr<ZRActivity> currentActivity();
    // Runs the application's extractor, which fills the activity's details in place.
    static void callInfoExtractorForActivity(ZRActivity& activity);
    // Applications that are never read through accessibility.
    static QSet<QString> noAccessibilityApplicationBundleIdentifiers();

    // What the sampler learnt about accessibility since the process started.
    static ZelmorUI::InfoLoggerAccessibilityStatsProvider& accessibilityStatsProvider();
};
