#include "platform/power/PulseAudioClient.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>

#include <QSet>

#include <climits>

namespace platform::power {

namespace {

// What the three listings of one reading collect. The callbacks only ever see
// the listing of the reading in progress: on a timeout the operations are
// cancelled before the listing goes.
struct Listing {
    QSet<quint32> monitorSources;
    QList<AudioStream> capture;
    // The source each capture stream reads from, by position in capture.
    QList<quint32> captureSources;
    QList<AudioStream> playback;
    int pending = 0;
    bool failed = false;
};

QString property(const pa_proplist* properties, const char* key)
{
    const char* value = properties ? pa_proplist_gets(properties, key) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

template <typename Info> AudioStream streamFrom(const Info* info, AudioStream::Direction direction)
{
    AudioStream stream;
    stream.direction = direction;
    stream.index = info->index;
    bool ok = false;
    const qlonglong pid = property(info->proplist, PA_PROP_APPLICATION_PROCESS_ID).toLongLong(&ok);
    stream.processIdentifier = ok && pid > 0 && pid <= INT_MAX ? pid_t(pid) : 0;
    stream.processBinary = property(info->proplist, PA_PROP_APPLICATION_PROCESS_BINARY);
    stream.name = property(info->proplist, PA_PROP_MEDIA_NAME);
    if (stream.name.isEmpty() && info->name) stream.name = QString::fromUtf8(info->name);
    stream.corked = info->corked != 0;
    return stream;
}

// A list callback ends with eol > 0 (done) or eol < 0 (the server refused).
bool finished(void* userdata, int eol)
{
    if (eol == 0) return false;
    auto* listing = static_cast<Listing*>(userdata);
    if (eol < 0) listing->failed = true;
    --listing->pending;
    return true;
}

} // namespace

PulseAudioClient::PulseAudioClient() = default;

PulseAudioClient::~PulseAudioClient()
{
    disconnect();
}

void PulseAudioClient::disconnect()
{
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    if (m_loop) {
        pa_mainloop_free(m_loop);
        m_loop = nullptr;
    }
}

template <typename Done> bool PulseAudioClient::runUntil(const QDeadlineTimer& deadline, Done done)
{
    while (!done()) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) return false;
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0) return false;
        if (pa_mainloop_prepare(m_loop, int(qMin<qint64>(remaining, 1000) * 1000)) < 0) return false;
        if (pa_mainloop_poll(m_loop) < 0) return false;
        if (pa_mainloop_dispatch(m_loop) < 0) return false;
    }
    return true;
}

bool PulseAudioClient::connect(const QDeadlineTimer& deadline)
{
    if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY) return true;
    disconnect();
    m_loop = pa_mainloop_new();
    if (!m_loop) return false;
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Zelmor");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "info.vantorex.ZelmorHelper");
    m_context = pa_context_new_with_proplist(pa_mainloop_get_api(m_loop), "Zelmor", properties);
    pa_proplist_free(properties);
    // Never start a sound server for a listing: where none runs, there are no
    // streams to see.
    if (!m_context || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        disconnect();
        return false;
    }
    if (!runUntil(deadline, [this] { return pa_context_get_state(m_context) == PA_CONTEXT_READY; })) {
        disconnect();
        return false;
    }
    return true;
}

std::optional<QList<AudioStream>> PulseAudioClient::streams(int timeoutMilliseconds)
{
    const QDeadlineTimer deadline(timeoutMilliseconds);
    if (!connect(deadline)) return std::nullopt;

    Listing listing;
    pa_operation* operations[3] = {
        pa_context_get_source_info_list(
            m_context,
            [](pa_context*, const pa_source_info* info, int eol, void* userdata) {
                if (finished(userdata, eol) || !info) return;
                if (info->monitor_of_sink != PA_INVALID_INDEX)
                    static_cast<Listing*>(userdata)->monitorSources.insert(info->index);
            },
            &listing),
        pa_context_get_source_output_info_list(
            m_context,
            [](pa_context*, const pa_source_output_info* info, int eol, void* userdata) {
                if (finished(userdata, eol) || !info) return;
                auto* listing = static_cast<Listing*>(userdata);
                listing->capture.append(streamFrom(info, AudioStream::Direction::capture));
                listing->captureSources.append(info->source);
            },
            &listing),
        pa_context_get_sink_input_info_list(
            m_context,
            [](pa_context*, const pa_sink_input_info* info, int eol, void* userdata) {
                if (finished(userdata, eol) || !info) return;
                static_cast<Listing*>(userdata)->playback.append(
                    streamFrom(info, AudioStream::Direction::playback));
            },
            &listing),
    };
    for (pa_operation* operation : operations) {
        if (operation)
            ++listing.pending;
        else
            listing.failed = true;
    }

    const bool answered = !listing.failed && runUntil(deadline, [&] { return listing.pending == 0; });
    for (pa_operation* operation : operations) {
        if (!operation) continue;
        if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) pa_operation_cancel(operation);
        pa_operation_unref(operation);
    }
    if (!answered || listing.failed) {
        // A server that did not answer in time may still answer later; start
        // afresh next time rather than read a late reply as the next listing.
        disconnect();
        return std::nullopt;
    }

    QList<AudioStream> result;
    for (qsizetype i = 0; i < listing.capture.size(); ++i) {
        AudioStream stream = listing.capture.at(i);
        stream.fromMonitor = listing.monitorSources.contains(listing.captureSources.at(i));
        result.append(stream);
    }
    result += listing.playback;
    return result;
}

} // namespace platform::power
