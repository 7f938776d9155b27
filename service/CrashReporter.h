#pragma once

#include <QMap>
#include <QString>

// Writes a report with the stack of the crashing thread into the state folder
// ("CrashReports/<program>-<pid>-<start time>.crash") when the program dies of
// SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT (a fatal log message aborts), then
// lets the signal end the program as before. Sends nothing anywhere.
class CrashReporter {
public:
    // The Boolean in the main application's suite ("info.vantorex.Zelmor2") that
    // allows usage analytics and crash reports; absent means allowed.
    static constexpr const char* privacySwitchSuite = "info.vantorex.Zelmor2";
    static constexpr const char* privacySwitchKey = "analyticsAndCrashReportsEnabled";

    struct Options {
        QString environment = QStringLiteral("production");
        QMap<QString, QString> tags; // written into each report's header
    };

    // False only when the privacy switch is present and false.
    static bool isAllowedByPrivacySwitch();
    // Starts the reporter when the privacy switch allows it; returns whether it runs.
    static bool startIfAllowed(const Options& options);
    static bool start(const Options& options);
    static bool isRunning();
    static QString reportsDirectory();
};
