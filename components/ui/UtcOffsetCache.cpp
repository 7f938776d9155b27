#include "components/ui/UtcOffsetCache.h"

#include "components/database/ReferenceDate.h"

#include <limits>

namespace ZelmorUI {

int UtcOffsetCache::offset(double referenceSeconds)
{
    if (referenceSeconds >= m_validFrom && referenceSeconds < m_validUntil) return m_offset;
    const QDateTime moment = ZelmorDatabase::dateTimeFromReferenceSeconds(referenceSeconds);
    m_offset = m_timeZone.offsetFromUtc(moment);
    const auto toReference = [](const QTimeZone::OffsetData& data, double fallback) {
        return data.atUtc.isValid() ? ZelmorDatabase::referenceSecondsFromDateTime(data.atUtc) : fallback;
    };
    constexpr double infinity = std::numeric_limits<double>::infinity();
    m_validFrom = m_timeZone.hasTransitions()
                      ? toReference(m_timeZone.previousTransition(moment.addSecs(1)), -infinity)
                      : -infinity;
    m_validUntil =
        m_timeZone.hasTransitions() ? toReference(m_timeZone.nextTransition(moment), infinity) : infinity;
    // Never trust a window that does not hold the moment itself.
    if (!(referenceSeconds >= m_validFrom && referenceSeconds < m_validUntil)) {
        m_validFrom = referenceSeconds;
        m_validUntil = referenceSeconds;
    }
    return m_offset;
}

} // namespace ZelmorUI
