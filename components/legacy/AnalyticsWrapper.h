#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace ZelmorLegacy {

// Usage events, fire-and-forget. Nothing leaves the machine: each recorded event
// is appended as one JSON line to "analytics.jsonl" in the state folder, written on
// a worker thread, and handed to the test sink when one is installed. Callable
// from any thread.
class AnalyticsWrapper {
public:
    struct Event {
        QDateTime time; // UTC
        QString name;   // class and action joined by a point: "AppDelegate.FirstLaunch"
        QVariantMap attributes;
        std::optional<double> samplingFrequency;
        quint32 flags = 0;
    };

    AnalyticsWrapper() = delete;

    static void logEvent(const QString& name, const QVariantMap& attributes = {});
    // A sampling frequency between 0 and 1 records the event with that probability
    // (0 or less: never; 1, more, or none: always). The flags are kept as given.
    static void logEvent(const QString& name, const QVariantMap& attributes,
                         std::optional<double> samplingFrequency, quint32 flags = 0);

    // Rounds a count or duration to one significant digit, so that events do not
    // carry exact values: below 10 to the nearest whole number (0..9 stay), then
    // 10, 20, ..., 90, 100, 200, ..., 900, 1000, 2000, ... (to nearest, halves up:
    // 14 -> 10, 15 -> 20, 95 -> 100). Negative values are mirrored; NaN and the
    // infinities give 0.
    static double roundNumberToLogScale(double value);

    // Receives every recorded event synchronously, on the caller's thread, besides
    // the file. An empty function removes the sink.
    static void setTestSink(std::function<void(const Event&)> sink);

    // Waits until every event logged so far is in the file.
    static void flush();

    // The file the events go to.
    static QString logFilePath();
};

} // namespace ZelmorLegacy
