#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

namespace platform::power {

// Tells when systemd-logind is about to power off or reboot the machine, and
// holds a delay lock meanwhile so that the process has a moment to save what it
// holds before the shutdown goes ahead. The lock is let go with this object (or
// with the process); logind waits for it at most its InhibitDelayMaxSec.
class ShutdownWatcher : public QObject {
    Q_OBJECT

public:
    // logind on the system bus, or the service on the given bus (tests).
    explicit ShutdownWatcher(QObject* parent = nullptr);
    ShutdownWatcher(const QDBusConnection& bus, QObject* parent = nullptr);
    ~ShutdownWatcher() override;

    // Subscribed to logind's announcements.
    bool isWatching() const { return m_watching; }
    // A delay lock is held.
    bool holdsDelayLock() const { return m_lock.isValid(); }
    // Lets go of the lock: the process has saved what it had to.
    void releaseDelayLock();

    static QString serviceName() { return QStringLiteral("org.freedesktop.login1"); }
    static QString objectPath() { return QStringLiteral("/org/freedesktop/login1"); }
    static QString interfaceName() { return QStringLiteral("org.freedesktop.login1.Manager"); }

Q_SIGNALS:
    // The machine is about to shut down.
    void shutdownStarting();

private Q_SLOTS:
    void onPrepareForShutdown(bool starting);

private:
    void takeDelayLock();

    QDBusConnection m_bus;
    bool m_watching = false;
    QDBusUnixFileDescriptor m_lock;
};

} // namespace platform::power
