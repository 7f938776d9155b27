#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace ZelmorDatabase {

// Times a piece of work and writes one debug line with its duration. Work that
// runs again for the same name and context within a second is a bounce (a list
// reloaded twice for one change, say): the first bounce of such a burst is
// warned about, the rest of the burst only counted. Times come from
// platform::Clock::current(), so tests drive them. Thread-safe.
class PerformanceLogger {
public:
    struct Event {
        QString name;
        // Compared by address only; never dereferenced.
        const void* context = nullptr;
        double durationSeconds = 0;
        bool detectBounces = false;
        bool forceLog = false;
        bool cancelled = false;
        bool bounce = false;
        // Whether this event's line warned of a bounce (once per burst).
        bool warned = false;
    };
    using Sink = std::function<void(const Event&)>;

    // Within this many seconds of the previous event of the same name and context,
    // an event is a bounce.
    static constexpr double bounceInterval = 1.0;

    // Runs work once and returns its result. The duration runs from startTime
    // (now when none) to the end of the work. extraInformation is added to the
    // line; forceLog writes it at info level instead of debug; a cancelled event is
    // written as such and never counts as a bounce.
    template <typename Work>
    static auto logEvent(const QString& name, std::optional<QDateTime> startTime,
                         const std::optional<QString>& extraInformation, const void* context,
                         bool detectBounces, bool forceLog, bool cancelled, Work&& work)
        -> std::invoke_result_t<Work>
    {
        const QDateTime start = startTime ? *startTime : now();
        if constexpr (std::is_void_v<std::invoke_result_t<Work>>) {
            std::forward<Work>(work)();
            record(name, start, extraInformation, context, detectBounces, forceLog, cancelled);
        } else {
            auto result = std::forward<Work>(work)();
            record(name, start, extraInformation, context, detectBounces, forceLog, cancelled);
            return result;
        }
    }

    // Also receives every event (tests); returns the sink it replaced.
    static Sink setSink(Sink sink);
    // Forgets the bursts seen so far (tests).
    static void reset();

private:
    static QDateTime now();
    static void record(const QString& name, const QDateTime& start, const std::optional<QString>& extra,
                       const void* context, bool detectBounces, bool forceLog, bool cancelled);
};

} // namespace ZelmorDatabase
