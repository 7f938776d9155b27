#pragma once

#include <QSet>
#include <QString>
#include <QVariantMap>

#include <memory>

class ZRActivity;

namespace ZelmorUI {

class InfoLoggerAccessibilityStatsProvider;

// The tracker's side of a sample: it builds the activity of the frontmost
// application and fills its details. Called on the sampling loop's thread only.
class InfoLoggerExtractor {
public:
    virtual ~InfoLoggerExtractor() = default;

    // Applications that are never read through accessibility.
    virtual QSet<QString> noAccessibilityApplicationBundleIdentifiers() = 0;
    // A new activity for the frontmost application, or null when nothing is to be tracked.
    virtual std::shared_ptr<ZRActivity> getCurrentActivity() = 0;
    // Runs the application's extractor, which fills the activity's details in place.
    virtual void callInfoExtractorFor(ZRActivity& activity) = 0;
    virtual void relaunchWithDelay(double delay, const QVariantMap& attributes) = 0;
    virtual InfoLoggerAccessibilityStatsProvider* accessibilityStatsProvider() = 0;
};

} // namespace ZelmorUI
