#pragma once

#include "platform/workspace/RunningApplication.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The power-management assertions that can stand for a call or meeting, read
// anew for every question: which processes hold audio input, audio output or
// both, and the application behind every process that holds both.
class PowerManagementAssertions {
public:
    // Receives one text (which may span several lines) per call.
    using Logger = std::function<void(const QString&)>;

    struct Assertion {
        // "AssertionOnBehalfOfPID" when it is a number, else the listing process.
        qint32 pid = 0;
        std::optional<QString> processName;
        std::optional<QString> type;
        std::optional<QString> name;
        std::optional<QDateTime> startedAt;
        std::optional<QSet<QString>> resourcesUsed;

        // "Assertion(pid: 412, processName: ..., ...)", absent fields left out.
        QString description() const;
        bool operator==(const Assertion&) const = default;
    };

    // A process with audio input and output, and the application behind it.
    struct PIDAndRunningApplication {
        // Looks the application up through the workspace, else through the
        // process's executable.
        PIDAndRunningApplication(qint32 pid, const QSet<qint32>& pidsOfAppsWithAudioInAssertion);

        qint32 pid = 0;
        platform::workspace::RunningApplicationHandle application;
        std::optional<QString> bundleIdentifier;
        std::optional<QString> applicationName;
        // Input and output came from separate assertions (or a WebRTC assertion).
        bool audioInAndOutAssertionsHaveBeenRecordedSeparately = false;

        QString description() const;
    };

    struct AlternativeApplicationInfo {
        std::optional<QString> bundleIdentifier;
        std::optional<QString> localizedName;
    };

    // Reads the assertions of all processes. Never fails: without a usable answer
    // every field is empty and nothing is logged. The debug log goes to the
    // logger, or, without one, to standard output when
    // "PowerManagementAssertions_dumpRecordedAssertions" is set in the program's
    // own defaults.
    explicit PowerManagementAssertions(const Logger& logger = {});

    QList<Assertion> assertions;
    QSet<qint32> pidsOfAppsWithAudioOutAssertion;
    QSet<qint32> pidsOfAppsWithAudioInAssertion;
    QSet<qint32> pidsOfAppsWithBothAssertions;
    QList<PIDAndRunningApplication> appsWithMeetingRelatedPMAssertions;

    // Six lines: the heading, the assertions, the three sets (ascending) and the
    // meeting applications.
    QString description() const;

    static const QSet<QString>& meetingRelatedAssertionTypes();
    static const QSet<QString>& audioInResources();
    static const QSet<QString>& audioOutResources();

    // Switches of the shared suite, read once per process.
    static bool suppressUSBAudioDevices();
    static bool treatWebRTCLikeAudioInAndOutAssertions();
    // Of the program's own defaults, read once per process.
    static bool dumpRecordedAssertions();

    // The installed application whose program the process runs: its bundle
    // identifier and display name.
    static AlternativeApplicationInfo alternativeApplicationInfo(qint32 pid);
};
