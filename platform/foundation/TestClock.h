#pragma once

#include "platform/foundation/Clock.h"

#include <QMutex>

#include <chrono>

namespace platform {

// A clock that tests move by hand. Each move emits clockChanged(), so wall-clock
// timers look at it again.
class TestClock : public Clock {
    Q_OBJECT

public:
    explicit TestClock(const QDateTime& start = QDateTime::currentDateTimeUtc(), QObject* parent = nullptr);

    QDateTime now() const override;

    void setNow(const QDateTime& now);
    // Time passes (forward only; a negative amount is ignored).
    void advance(std::chrono::milliseconds amount);
    // The clock is set, ahead or back, as a user or time service would.
    void jump(std::chrono::milliseconds amount);

private:
    mutable QMutex m_mutex;
    QDateTime m_now;
};

// Puts a clock in place of Clock::current() for one scope.
class ScopedCurrentClock {
public:
    explicit ScopedCurrentClock(Clock* clock) : m_previous(Clock::setCurrent(clock)) {}
    ~ScopedCurrentClock() { Clock::setCurrent(m_previous); }
    ScopedCurrentClock(const ScopedCurrentClock&) = delete;
    ScopedCurrentClock& operator=(const ScopedCurrentClock&) = delete;

private:
    Clock* m_previous;
};

} // namespace platform
