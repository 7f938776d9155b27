#include "platform/foundation/WallClockTimer.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace platform {

namespace {
// The monotonic timer underneath drifts from the wall clock (slewing, sleep), so a
// long wait is cut into steps after which the clock is read again.
constexpr qint64 longestStepMs = 60 * 60 * 1000;
} // namespace

WallClockTimer::WallClockTimer(const QDateTime& fireDate, Callback callback, Clock* clock, QObject* parent)
    : QObject(parent), m_fireDate(fireDate.toUTC()), m_callback(std::move(callback)),
      m_clock(clock ? clock : &Clock::current()), m_timer(this)
{
    if (!m_fireDate.isValid() || !m_callback) {
        qCWarning(lcZelmor) << "Wall-clock timer without a valid date or callback never fires";
        m_valid = false;
        return;
    }
    // The timer is a child (and a member) so that moveToThread() below takes it along.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &WallClockTimer::check);
    connect(m_clock.data(), &Clock::clockChanged, this, &WallClockTimer::reschedule);

    const QCoreApplication* app = QCoreApplication::instance();
    if (!parent && app && thread() != app->thread()) {
        moveToThread(app->thread());
        QMetaObject::invokeMethod(this, &WallClockTimer::reschedule, Qt::QueuedConnection);
    } else {
        reschedule();
    }
}

void WallClockTimer::invalidate()
{
    if (!m_valid.exchange(false)) return;
    if (QThread::currentThread() == thread()) {
        m_timer.stop();
    } else {
        QMetaObject::invokeMethod(
            this, [this] { m_timer.stop(); }, Qt::QueuedConnection);
    }
}

Clock& WallClockTimer::clock() const
{
    return m_clock ? *m_clock : Clock::current();
}

void WallClockTimer::reschedule()
{
    if (!m_valid) return;
    const qint64 remaining = clock().now().msecsTo(m_fireDate);
    m_timer.start(int(std::clamp<qint64>(remaining, 0, longestStepMs)));
}

void WallClockTimer::check()
{
    if (!m_valid) return;
    if (clock().now() < m_fireDate) {
        reschedule();
        return;
    }
    m_valid = false;
    // The callback may delete this timer; nothing of it is touched afterwards.
    Callback callback = m_callback;
    callback();
}

} // namespace platform

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_WallClockTimer.cpp"
