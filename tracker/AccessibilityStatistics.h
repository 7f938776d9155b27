#pragma once

#include "components/ui/InfoLoggerAccessibilityStatsProvider.h"

#include <QDateTime>
#include <QString>

#include <mutex>
#include <optional>

// What the sampler learnt about accessibility since the process started, read to
// judge whether accessibility works at all. Counters only grow and flags only
// turn true, except the count of failed window fetches, which a successful fetch
// resets; the last-seen values are overwritten each time.
//
// The sampler writes on the sampling loop's thread; the start-up check reads on
// the main thread, so every field is behind one lock.
class AccessibilityStatistics : public ZelmorUI::InfoLoggerAccessibilityStatsProvider {
public:
    static AccessibilityStatistics& shared();

    qint64 numberOfTimesWeHaveSeenAlwaysIgnoredApplications() const override;
    std::optional<QString> lastAlwaysIgnoredApplication() const override;
    bool hasEnteredAccessibilityBranchAtAll() const override;
    bool hasSuccessfullyFetchedAccessibilityApplication() const override;
    bool hasSuccessfullyFetchedAccessibilityWindow() const override;
    std::optional<QDateTime> lastSuccessfulAccessibilityWindowFetch() const override;
    qint64 unsuccessfulWindowFetchesSinceLastSuccessful() const override;
    std::optional<QString> lastApplicationWithoutWindow() const override;
    qint64 lastWindowFetchError() const override;
    bool hasSuccessfullyUsedAccessibility() const override;

    // Updates, one per event of a sample.
    void recordAlwaysIgnoredApplication(const std::optional<QString>& bundleIdentifier);
    void recordEnteredAccessibilityBranch();
    void recordFetchedAccessibilityApplication();
    // errorCode: the non-zero code of a direct read of the main window, or none.
    void recordFailedWindowFetch(const std::optional<QString>& bundleIdentifier,
                                 std::optional<qint64> errorCode);
    void recordSuccessfulWindowFetch(const QDateTime& date);
    void recordUsedAccessibility();

private:
    mutable std::mutex m_mutex;
    qint64 m_numberOfTimesWeHaveSeenAlwaysIgnoredApplications = 0;
    std::optional<QString> m_lastAlwaysIgnoredApplication;
    bool m_hasEnteredAccessibilityBranchAtAll = false;
    bool m_hasSuccessfullyFetchedAccessibilityApplication = false;
    bool m_hasSuccessfullyFetchedAccessibilityWindow = false;
    std::optional<QDateTime> m_lastSuccessfulAccessibilityWindowFetch;
    qint64 m_unsuccessfulWindowFetchesSinceLastSuccessful = 0;
    std::optional<QString> m_lastApplicationWithoutWindow;
    qint64 m_lastWindowFetchError = 1;
    bool m_hasSuccessfullyUsedAccessibility = false;
};
