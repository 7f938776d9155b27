#include "components/database/PerformanceLogger.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

#include <QHash>

namespace ZelmorDatabase {

namespace {

struct Burst {
    QDateTime lastEnd;
    bool warned = false;
    qint64 bounces = 0;
};

struct State {
    std::mutex mutex;
    QHash<std::pair<QString, quintptr>, Burst> bursts;
    PerformanceLogger::Sink sink;
};

State& state()
{
    static State shared;
    return shared;
}

} // namespace

QDateTime PerformanceLogger::now()
{
    return platform::Clock::current().now();
}

PerformanceLogger::Sink PerformanceLogger::setSink(Sink sink)
{
    State& s = state();
    const std::lock_guard lock(s.mutex);
    return std::exchange(s.sink, std::move(sink));
}

void PerformanceLogger::reset()
{
    State& s = state();
    const std::lock_guard lock(s.mutex);
    s.bursts.clear();
}

void PerformanceLogger::record(const QString& name, const QDateTime& start,
                               const std::optional<QString>& extra, const void* context, bool detectBounces,
                               bool forceLog, bool cancelled)
{
    const QDateTime end = now();
    Event event{name,          context,  qMax<qint64>(0, start.msecsTo(end)) / 1000.0,
                detectBounces, forceLog, cancelled};
    qint64 bounces = 0;
    Sink sink;
    {
        State& s = state();
        const std::lock_guard lock(s.mutex);
        if (detectBounces && !cancelled) {
            Burst& burst = s.bursts[{name, reinterpret_cast<quintptr>(context)}];
            // Measured from the end of the previous run to the start of this one, so
            // a slow piece of work does not make its own repeat look like a bounce.
            const bool withinBurst =
                burst.lastEnd.isValid() && burst.lastEnd.msecsTo(start) < qint64(bounceInterval * 1000);
            if (withinBurst) {
                event.bounce = true;
                ++burst.bounces;
                event.warned = !burst.warned;
                burst.warned = true;
            } else {
                burst.warned = false;
                burst.bounces = 0;
            }
            bounces = burst.bounces;
            burst.lastEnd = end;
        }
        sink = s.sink;
    }

    const QString line = QStringLiteral("%1%2 took %3 s%4")
                             .arg(name, cancelled ? QStringLiteral(" (cancelled)") : QString())
                             .arg(event.durationSeconds, 0, 'f', 3)
                             .arg(extra ? QStringLiteral(" ") + *extra : QString());
    if (event.warned)
        qCWarning(lcZelmor).noquote() << line << "- ran again within a second for the same context";
    else if (forceLog)
        qCInfo(lcZelmor).noquote() << line
                                   << (event.bounce ? QStringLiteral("(bounce %1)").arg(bounces) : QString());
    else
        qCDebug(lcZelmor).noquote() << line
                                    << (event.bounce ? QStringLiteral("(bounce %1)").arg(bounces)
                                                     : QString());
    if (sink) sink(event);
}

} // namespace ZelmorDatabase
