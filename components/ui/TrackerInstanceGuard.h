#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace ZelmorUI {

// Makes sure that at most one tracker of a user records at a time: the tracker
// that holds the guard may write samples, every other one must leave. The guard
// is a lock file in the user's runtime folder; the operating system releases it
// when its holder dies, however it dies.
class TrackerInstanceGuard {
public:
    static TrackerInstanceGuard& sharedInstance();

    // Takes the guard unless another process holds it; true when this process
    // holds it now (also when it held it already).
    bool tryAcquire();
    bool isHeld() const;
    void release();

    // The process id of the holder when another process holds the guard, else 0.
    qint64 otherHolderProcessIdentifier() const;

    static QString lockFilePath();

    TrackerInstanceGuard();
    ~TrackerInstanceGuard();
    TrackerInstanceGuard(const TrackerInstanceGuard&) = delete;
    TrackerInstanceGuard& operator=(const TrackerInstanceGuard&) = delete;

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

} // namespace ZelmorUI
