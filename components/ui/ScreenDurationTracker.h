#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace platform {
class Clock;
}

namespace ZelmorUI {

// Measures how long one screen (a page of the main window) is shown and logs it as
// one usage event, "ScreenDurationTracker.ScreenShown" with the screen's name and
// the seconds shown (rounded to the log scale, as usage events are). An end
// without a start, or a second end, logs nothing.
class ScreenDurationTracker {
public:
    explicit ScreenDurationTracker(QString screenName, const platform::Clock* clock = nullptr);
    ~ScreenDurationTracker() = default;

    const QString& screenName() const { return m_screenName; }
    bool isTracking() const { return m_start.has_value(); }

    // Starts (or restarts) the measurement now.
    void startTracking();
    // Logs the time since startTracking and stops measuring.
    void endTracking();

    static QString eventName() { return QStringLiteral("ScreenDurationTracker.ScreenShown"); }

private:
    QDateTime now() const;

    QString m_screenName;
    const platform::Clock* m_clock;
    std::optional<QDateTime> m_start;
};

} // namespace ZelmorUI
