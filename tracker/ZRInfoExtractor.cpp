#include "tracker/ZRInfoExtractor.h"

#include "platform/workspace/Workspace.h"
#include "shared/ZRActivity.h"

namespace {

// Nothing is read through accessibility yet, so nothing has been learnt.
class AccessibilityStatistics : public ZelmorUI::InfoLoggerAccessibilityStatsProvider {
public:
    qint64 numberOfTimesWeHaveSeenAlwaysIgnoredApplications() const override { return 0; }
    std::optional<QString> lastAlwaysIgnoredApplication() const override { return std::nullopt; }
    bool hasEnteredAccessibilityBranchAtAll() const override { return false; }
    bool hasSuccessfullyFetchedAccessibilityApplication() const override { return false; }
    bool hasSuccessfullyFetchedAccessibilityWindow() const override { return false; }
    std::optional<QDateTime> lastSuccessfulAccessibilityWindowFetch() const override { return std::nullopt; }
    qint64 unsuccessfulWindowFetchesSinceLastSuccessful() const override { return 0; }
    std::optional<QString> lastApplicationWithoutWindow() const override { return std::nullopt; }
    qint64 lastWindowFetchError() const override { return 1; }
    bool hasSuccessfullyUsedAccessibility() const override { return false; }
};

} // namespace

std::shared_ptr<ZRActivity> ZRInfoExtractor::currentActivity()
{
    const auto application = platform::workspace::Workspace::shared().frontmostApplication();
    if (!application) return nullptr;
    return std::make_shared<ZRActivity>(application);
}

void ZRInfoExtractor::callInfoExtractorForActivity(ZRActivity&)
{
    // No per-application extractors yet.
}

QSet<QString> ZRInfoExtractor::noAccessibilityApplicationBundleIdentifiers()
{
    return {};
}

ZelmorUI::InfoLoggerAccessibilityStatsProvider& ZRInfoExtractor::accessibilityStatsProvider()
{
    static AccessibilityStatistics statistics;
    return statistics;
}
