#pragma once

#include <QDateTime>
#include <QObject>

namespace platform {

// The wall clock. Code that needs the date goes through Clock::current(), so tests
// can put a TestClock in its place.
class Clock : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The current date and time, in UTC.
    virtual QDateTime now() const = 0;

    // The clock in use: the system clock unless a test set another one.
    static Clock& current();
    // Puts clock in place of the current one (nullptr: back to the system clock) and
    // returns the one it replaced. The caller keeps ownership.
    static Clock* setCurrent(Clock* clock);

Q_SIGNALS:
    // now() moved other than by the steady passage of time: the clock was set, or the
    // machine woke from sleep. Emitted in the clock's thread.
    void clockChanged();
};

} // namespace platform
