#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QString>

#include <sys/types.h>

#include <optional>

struct pa_context;
struct pa_mainloop;

namespace platform::power {

// One audio stream of the sound server as the server lists it: a capture
// stream (source output) or a playback stream (sink input).
struct AudioStream {
    enum class Direction { capture, playback };

    Direction direction = Direction::playback;
    // The server's index; unique among the streams of one direction while the
    // stream lives.
    quint32 index = 0;
    // The process that owns the stream (see owner()); 0 when no trustworthy
    // process is known.
    pid_t processIdentifier = 0;
    // The sandbox's application id the sound server found for the stream's
    // client (Flatpak); empty when it found none.
    QString applicationIdentifier;
    // application.process.binary; may be empty.
    QString processBinary;
    // media.name, else the stream's own name; may be empty.
    QString name;
    // Paused: the stream is open but moves no sound.
    bool corked = false;
    // A capture from the monitor of an output (what is being played), not from
    // an input device.
    bool fromMonitor = false;

    bool operator==(const AudioStream&) const = default;
};

// A client of the PulseAudio protocol (PulseAudio itself, or PipeWire's server
// for it) that lists the streams of all processes. The connection is kept from
// one listing to the next and made again when it was lost; the server is never
// started on our behalf.
//
// Not thread-safe: one caller at a time.
class PulseAudioClient {
public:
    PulseAudioClient();
    ~PulseAudioClient();
    PulseAudioClient(const PulseAudioClient&) = delete;
    PulseAudioClient& operator=(const PulseAudioClient&) = delete;

    // Capture streams, then playback streams, each in the server's order. None
    // when no server answered in full within the timeout.
    std::optional<QList<AudioStream>> streams(int timeoutMilliseconds);

    // Who owns a stream, from the properties of the stream and of its client.
    // The sound server's own record of its peer (PipeWire's "pipewire.sec.pid",
    // taken from the socket's credentials) wins over "application.process.id",
    // which the client declares itself and which inside a sandbox names a
    // process of another pid namespace: a sandboxed client without the server's
    // record has no owner.
    struct Owner {
        pid_t processIdentifier = 0;
        QString applicationIdentifier;
        bool operator==(const Owner&) const = default;
    };
    using Properties = QHash<QString, QString>;
    static Owner owner(const Properties& stream, const Properties& client);

private:
    bool connect(const QDeadlineTimer& deadline);
    void disconnect();
    // Runs the loop until done() holds; false when the deadline passed first or
    // the connection failed.
    template <typename Done> bool runUntil(const QDeadlineTimer& deadline, Done done);

    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
};

} // namespace platform::power
