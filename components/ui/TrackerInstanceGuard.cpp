#include "components/ui/TrackerInstanceGuard.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QMutex>

namespace ZelmorUI {

namespace {
QMutex guardMutex;
}

TrackerInstanceGuard& TrackerInstanceGuard::sharedInstance()
{
    static TrackerInstanceGuard instance;
    return instance;
}

TrackerInstanceGuard::TrackerInstanceGuard() = default;

TrackerInstanceGuard::~TrackerInstanceGuard()
{
    release();
}

QString TrackerInstanceGuard::lockFilePath()
{
    return platform::paths::runtimeDirectory() + QStringLiteral("/ZelmorHelper.lock");
}

bool TrackerInstanceGuard::tryAcquire()
{
    QMutexLocker locker(&guardMutex);
    if (m_held) return true;
    if (!m_lock) {
        m_lock = std::make_unique<QLockFile>(lockFilePath());
        // Only a dead holder makes the lock stale, never its age: a tracker runs for weeks.
        m_lock->setStaleLockTime(0);
    }
    m_held = m_lock->tryLock(0);
    static bool releaseRegistered = false;
    if (m_held && this == &sharedInstance() && !releaseRegistered && QCoreApplication::instance()) {
        // Released with the application object, while its folder is surely still there.
        releaseRegistered = true;
        qAddPostRoutine([] { sharedInstance().release(); });
    }
    if (!m_held && m_lock->error() != QLockFile::LockFailedError) {
        qCWarning(lcZelmor) << "Cannot create the tracker's lock file" << lockFilePath();
    }
    return m_held;
}

bool TrackerInstanceGuard::isHeld() const
{
    QMutexLocker locker(&guardMutex);
    return m_held;
}

void TrackerInstanceGuard::release()
{
    QMutexLocker locker(&guardMutex);
    if (m_lock && m_held) m_lock->unlock();
    m_held = false;
}

qint64 TrackerInstanceGuard::otherHolderProcessIdentifier() const
{
    QMutexLocker locker(&guardMutex);
    if (m_held) return 0;
    QLockFile probe(lockFilePath());
    qint64 pid = 0;
    QString hostname;
    QString application;
    if (!probe.getLockInfo(&pid, &hostname, &application)) return 0;
    return pid;
}

} // namespace ZelmorUI
