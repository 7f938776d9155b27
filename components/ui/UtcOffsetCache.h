#pragma once

#include <QTimeZone>

namespace ZelmorUI {

// A time zone's offset from UTC at moments in reference seconds, looked up once per
// span between two transitions: the grouped lists ask for it for every activity.
class UtcOffsetCache {
public:
    explicit UtcOffsetCache(const QTimeZone& timeZone) : m_timeZone(timeZone) {}

    int offset(double referenceSeconds);
    // The moment as wall-clock seconds since the reference date.
    double wallClock(double referenceSeconds) { return referenceSeconds + offset(referenceSeconds); }

private:
    QTimeZone m_timeZone;
    double m_validFrom = 0;
    double m_validUntil = 0; // empty until the first lookup
    int m_offset = 0;
};

} // namespace ZelmorUI
