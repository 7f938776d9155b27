#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

class ZRActivity;

// Slack: the channel and workspace names of the window title become the
// sample's path components, outermost first, without the application's name,
// timers, counts and unread markers.
class SlackInfoExtractor {
public:
    SlackInfoExtractor() = delete;

    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);

    // The title's noise, each compiled once per process; none when a pattern
    // does not compile, and then that rule is left out.
    static const std::optional<QRegularExpression>& timerExpression();
    static const std::optional<QRegularExpression>& itemCountExpression();
    static const std::optional<QRegularExpression>& unreadMarkerExpression();
    static const std::optional<QRegularExpression>& trailingCountExpression();
    static std::optional<QRegularExpression> makeExpression(const QString& pattern);
};
