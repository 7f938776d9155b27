#include "tracker/ZRInfoExtractor.h"

#include "platform/windows/WindowList.h"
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
    auto& workspace = platform::workspace::Workspace::shared();
    auto application = workspace.frontmostApplication();
    // Where the workspace cannot tell, the owner of the active window is in front.
    if (!application)
        if (const auto pid = platform::windows::WindowList::activeWindowProcessIdentifier())
            application = workspace.runningApplicationWithProcessIdentifier(*pid);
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
