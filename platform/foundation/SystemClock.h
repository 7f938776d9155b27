#pragma once

#include "platform/foundation/Clock.h"

class QSocketNotifier;

namespace platform {

// The real time of the system. Reports when the system clock is set (and on resume
// from sleep) through a timer that the kernel cancels whenever CLOCK_REALTIME is set.
class SystemClock : public Clock {
    Q_OBJECT

public:
    // The one instance that Clock::current() falls back to; it lives on the main thread.
    static SystemClock& instance();

    explicit SystemClock(QObject* parent = nullptr);
    ~SystemClock() override;

    QDateTime now() const override;

    // True while clock changes are being watched (false where the kernel cannot tell).
    bool isWatchingClockChanges() const { return m_notifier != nullptr; }

private:
    void startWatching();
    bool arm();
    void handleReadable();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace platform
