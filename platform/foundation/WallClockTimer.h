#pragma once

#include "platform/foundation/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>

namespace platform {

// Calls back once, on the main thread, when the wall clock reaches a date. Unlike a
// plain timer it follows the clock: when the clock is set past the date it fires at
// once, when it is set back it waits for the new remaining time, and a date that
// passed during sleep fires on wake.
class WallClockTimer : public QObject {
    Q_OBJECT

public:
    using Callback = std::function<void()>;

    // Scheduled at once. A date already passed fires on the next turn of the event
    // loop. Without a clock, Clock::current() at the time of construction is used.
    WallClockTimer(const QDateTime& fireDate, Callback callback, Clock* clock = nullptr,
                   QObject* parent = nullptr);

    QDateTime fireDate() const { return m_fireDate; }

    // Scheduled, and neither fired nor invalidated.
    bool isValid() const { return m_valid.load(); }

    // The callback will not be called (unless it already runs). Any thread.
    void invalidate();

private:
    Clock& clock() const;
    void reschedule();
    void check();

    const QDateTime m_fireDate;
    Callback m_callback;
    QPointer<Clock> m_clock;
    QTimer m_timer;
    std::atomic<bool> m_valid = true;
};

} // namespace platform
