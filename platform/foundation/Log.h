#pragma once

#include <QLoggingCategory>
#include <QString>

#include <atomic>
#include <mutex>

namespace platform::log {

// Routes Qt's messages to stderr and to "<program>.log" in the state folder,
// each line with a time stamp, the level and the category. Call once, early in main().
// The file is rotated by size: when it passes the limit it becomes "<program>.log.1",
// the older ones move up one and the oldest beyond the kept number goes.
void install(const QString& programName);

// The file the messages go to, or empty before install().
QString logFilePath();

struct RotationLimits {
    qint64 maximumFileSize = 4 * 1024 * 1024;
    int rotatedFilesKept = 3; // besides the current file
};
void setRotationLimits(RotationLimits limits);
RotationLimits rotationLimits();

// A failure that may come back at every sample (a service that is not installed,
// a bus that cannot be reached): its first occurrence is logged with its reason,
// later ones are only counted, with one line when the count reaches 10, 100,
// 1000, ... and one when the failure ends. Thread-safe.
class RepeatedFailure {
public:
    explicit RepeatedFailure(QString what);

    // True when this occurrence was written to the log.
    bool failed(const QString& reason);
    // The failure is over; the next one is logged again.
    void succeeded();

    // Occurrences since the failure began (0 while none is going on).
    qint64 count() const;

private:
    const QString m_what;
    mutable std::mutex m_mutex;
    qint64 m_count = 0;
    qint64 m_nextReport = 0;
};

} // namespace platform::log

Q_DECLARE_LOGGING_CATEGORY(lcZelmor)
