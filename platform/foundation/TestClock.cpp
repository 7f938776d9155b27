#include "platform/foundation/TestClock.h"

namespace platform {

TestClock::TestClock(const QDateTime& start, QObject* parent) : Clock(parent), m_now(start.toUTC()) {}

QDateTime TestClock::now() const
{
    QMutexLocker locker(&m_mutex);
    return m_now;
}

void TestClock::setNow(const QDateTime& now)
{
    {
        QMutexLocker locker(&m_mutex);
        m_now = now.toUTC();
    }
    Q_EMIT clockChanged();
}

void TestClock::advance(std::chrono::milliseconds amount)
{
    if (amount.count() < 0) return;
    jump(amount);
}

void TestClock::jump(std::chrono::milliseconds amount)
{
    {
        QMutexLocker locker(&m_mutex);
        m_now = m_now.addMSecs(amount.count());
    }
    Q_EMIT clockChanged();
}

} // namespace platform

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_TestClock.cpp"
