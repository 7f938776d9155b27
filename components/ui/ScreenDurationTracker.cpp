#include "components/ui/ScreenDurationTracker.h"

#include "components/legacy/AnalyticsWrapper.h"
#include "platform/foundation/Clock.h"

namespace ZelmorUI {

ScreenDurationTracker::ScreenDurationTracker(QString screenName, const platform::Clock* clock)
    : m_screenName(std::move(screenName)), m_clock(clock)
{
}

QDateTime ScreenDurationTracker::now() const
{
    return m_clock ? m_clock->now() : platform::Clock::current().now();
}

void ScreenDurationTracker::startTracking()
{
    m_start = now();
}

void ScreenDurationTracker::endTracking()
{
    if (!m_start) return;
    const QDateTime start = *m_start;
    m_start.reset();
    // A clock set back while the screen was shown gives no negative time.
    const double seconds = std::max<qint64>(start.msecsTo(now()), 0) / 1000.0;
    ZelmorLegacy::AnalyticsWrapper::logEvent(
        eventName(),
        {{QStringLiteral("screenName"), m_screenName},
         {QStringLiteral("duration"), ZelmorLegacy::AnalyticsWrapper::roundNumberToLogScale(seconds)}});
}

} // namespace ZelmorUI
