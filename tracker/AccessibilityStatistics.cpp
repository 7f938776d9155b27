#include "tracker/AccessibilityStatistics.h"

AccessibilityStatistics& AccessibilityStatistics::shared()
{
    static AccessibilityStatistics statistics;
    return statistics;
}

qint64 AccessibilityStatistics::numberOfTimesWeHaveSeenAlwaysIgnoredApplications() const
{
    std::lock_guard lock(m_mutex);
    return m_numberOfTimesWeHaveSeenAlwaysIgnoredApplications;
}

std::optional<QString> AccessibilityStatistics::lastAlwaysIgnoredApplication() const
{
    std::lock_guard lock(m_mutex);
    return m_lastAlwaysIgnoredApplication;
}

bool AccessibilityStatistics::hasEnteredAccessibilityBranchAtAll() const
{
    std::lock_guard lock(m_mutex);
    return m_hasEnteredAccessibilityBranchAtAll;
}

bool AccessibilityStatistics::hasSuccessfullyFetchedAccessibilityApplication() const
{
    std::lock_guard lock(m_mutex);
    return m_hasSuccessfullyFetchedAccessibilityApplication;
}

bool AccessibilityStatistics::hasSuccessfullyFetchedAccessibilityWindow() const
{
    std::lock_guard lock(m_mutex);
    return m_hasSuccessfullyFetchedAccessibilityWindow;
}

std::optional<QDateTime> AccessibilityStatistics::lastSuccessfulAccessibilityWindowFetch() const
{
    std::lock_guard lock(m_mutex);
    return m_lastSuccessfulAccessibilityWindowFetch;
}

qint64 AccessibilityStatistics::unsuccessfulWindowFetchesSinceLastSuccessful() const
{
    std::lock_guard lock(m_mutex);
    return m_unsuccessfulWindowFetchesSinceLastSuccessful;
}

std::optional<QString> AccessibilityStatistics::lastApplicationWithoutWindow() const
{
    std::lock_guard lock(m_mutex);
    return m_lastApplicationWithoutWindow;
}

qint64 AccessibilityStatistics::lastWindowFetchError() const
{
    std::lock_guard lock(m_mutex);
    return m_lastWindowFetchError;
}

bool AccessibilityStatistics::hasSuccessfullyUsedAccessibility() const
{
    std::lock_guard lock(m_mutex);
    return m_hasSuccessfullyUsedAccessibility;
}

void AccessibilityStatistics::recordAlwaysIgnoredApplication(const std::optional<QString>& bundleIdentifier)
{
    std::lock_guard lock(m_mutex);
    ++m_numberOfTimesWeHaveSeenAlwaysIgnoredApplications;
    m_lastAlwaysIgnoredApplication = bundleIdentifier;
}

void AccessibilityStatistics::recordEnteredAccessibilityBranch()
{
    std::lock_guard lock(m_mutex);
    m_hasEnteredAccessibilityBranchAtAll = true;
}

void AccessibilityStatistics::recordFetchedAccessibilityApplication()
{
    std::lock_guard lock(m_mutex);
    m_hasSuccessfullyFetchedAccessibilityApplication = true;
}

void AccessibilityStatistics::recordFailedWindowFetch(const std::optional<QString>& bundleIdentifier,
                                                      std::optional<qint64> errorCode)
{
    std::lock_guard lock(m_mutex);
    m_lastApplicationWithoutWindow = bundleIdentifier;
    ++m_unsuccessfulWindowFetchesSinceLastSuccessful;
    if (errorCode && *errorCode != 0) m_lastWindowFetchError = *errorCode;
}

void AccessibilityStatistics::recordSuccessfulWindowFetch(const QDateTime& date)
{
    std::lock_guard lock(m_mutex);
    m_hasSuccessfullyFetchedAccessibilityWindow = true;
    m_lastSuccessfulAccessibilityWindowFetch = date;
    m_unsuccessfulWindowFetchesSinceLastSuccessful = 0;
}

void AccessibilityStatistics::recordUsedAccessibility()
{
    std::lock_guard lock(m_mutex);
    m_hasSuccessfullyUsedAccessibility = true;
}
