#pragma once

#include "platform/power/Backend.h"
#include "platform/power/LogindInhibitors.h"
#include "platform/power/PulseAudioClient.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>

namespace platform::power {

// What Linux has in place of power-management assertions: the audio streams of
// every process (a capture stream stands for an assertion on audio input, a
// playback stream for one on audio output) and the idle and sleep inhibitor
// locks of systemd-logind. Each reading turns them into the dictionary that the
// readers of Backend.h expect, so the call detection runs unchanged.
//
// Each record keeps the time it was first seen (its start date), for as long as
// it stays in the readings.
class LinuxBackend : public Backend {
public:
    // What the two sources answered; none: the source was not there or did not
    // answer in time.
    struct Records {
        std::optional<QList<AudioStream>> streams;
        std::optional<QList<Inhibitor>> inhibitors;
    };
    using Source = std::function<Records()>;

    // The sound server and logind of this machine.
    LinuxBackend();
    // Records from elsewhere (tests).
    explicit LinuxBackend(Source source);
    ~LinuxBackend() override;

    AssertionsReading copyAssertionsByProcess() override;

    // Time stamps of the records first seen, by record key. Keys of records no
    // longer present are dropped; new ones get now.
    using FirstSeen = QHash<QString, QDateTime>;

    // The mapping itself: records to the assertion dictionary, for the user
    // whose inhibitors count. The reading fails only when neither source
    // answered.
    static AssertionsReading readingFrom(const Records& records, FirstSeen& firstSeen, const QDateTime& now,
                                         uid_t user);

    // Each source waits at most this long for its answer.
    static constexpr int sourceTimeoutMilliseconds = 500;

private:
    QMutex m_mutex;
    Source m_source;
    std::unique_ptr<PulseAudioClient> m_pulse;
    FirstSeen m_firstSeen;
};

// Makes a LinuxBackend the current backend.
void installDefaultBackend();

} // namespace platform::power
