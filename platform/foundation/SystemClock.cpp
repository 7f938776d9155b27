#include "platform/foundation/SystemClock.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace platform {

SystemClock& SystemClock::instance()
{
    // Never destroyed: other singletons may still ask for the time during exit.
    static SystemClock* clock = new SystemClock;
    return *clock;
}

SystemClock::SystemClock(QObject* parent) : Clock(parent)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!parent && app && thread() != app->thread()) {
        // The notifier must be made in the thread that runs its event loop.
        moveToThread(app->thread());
        QMetaObject::invokeMethod(this, &SystemClock::startWatching, Qt::QueuedConnection);
    } else {
        startWatching();
    }
}

SystemClock::~SystemClock()
{
    delete m_notifier;
    if (m_fd >= 0) ::close(m_fd);
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

void SystemClock::startWatching()
{
    m_fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0) {
        qCWarning(lcZelmor) << "Cannot watch for changes of the system clock:" << std::strerror(errno);
        return;
    }
    if (!arm()) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SystemClock::handleReadable);
}

bool SystemClock::arm()
{
    // A far-off absolute expiry: the timer exists only to be cancelled when the clock is set.
    itimerspec expiry{};
    expiry.it_value.tv_sec = std::time(nullptr) + std::time_t(100) * 365 * 24 * 3600;
    if (::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &expiry, nullptr) != 0) {
        qCWarning(lcZelmor) << "Cannot watch for changes of the system clock:" << std::strerror(errno);
        return false;
    }
    return true;
}

void SystemClock::handleReadable()
{
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
    if (n < 0 && errno == EAGAIN) return;
    // ECANCELED: the clock was set. A real expiry means it was set far ahead. Either
    // way the timer must be armed again before anyone hears of it.
    if (!arm()) {
        delete m_notifier;
        m_notifier = nullptr;
    }
    Q_EMIT clockChanged();
}

} // namespace platform

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_SystemClock.cpp"
