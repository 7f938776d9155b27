#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The scripting command that pauses tracking, with the optional argument "fors":
// the seconds after which tracking resumes by itself. Without it (or with a value
// that is not a finite number) tracking stays paused until resumed.
class ZRPauseTrackingCommand {
public:
    static QString forsArgument() { return QStringLiteral("fors"); }

    explicit ZRPauseTrackingCommand(QVariantMap evaluatedArguments)
        : m_arguments(std::move(evaluatedArguments))
    {
    }

    // The seconds of "fors", or none when absent, not a number or not finite.
    std::optional<double> pauseDuration() const;

    // Asks the application's delegate to pause; no result.
    void performDefaultImplementation() const;

private:
    QVariantMap m_arguments;
};
