#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace ZelmorUI {

// What the sampler learnt about accessibility since the tracker started; read to
// judge whether accessibility works at all. Answered on the sampling loop's thread.
class InfoLoggerAccessibilityStatsProvider {
public:
    virtual ~InfoLoggerAccessibilityStatsProvider() = default;

    virtual qint64 numberOfTimesWeHaveSeenAlwaysIgnoredApplications() const = 0;
    virtual std::optional<QString> lastAlwaysIgnoredApplication() const = 0;
    virtual bool hasEnteredAccessibilityBranchAtAll() const = 0;
    virtual bool hasSuccessfullyFetchedAccessibilityApplication() const = 0;
    virtual bool hasSuccessfullyFetchedAccessibilityWindow() const = 0;
    virtual std::optional<QDateTime> lastSuccessfulAccessibilityWindowFetch() const = 0;
    virtual qint64 unsuccessfulWindowFetchesSinceLastSuccessful() const = 0;
    virtual std::optional<QString> lastApplicationWithoutWindow() const = 0;
    virtual qint64 lastWindowFetchError() const = 0;
    virtual bool hasSuccessfullyUsedAccessibility() const = 0;
};

} // namespace ZelmorUI
