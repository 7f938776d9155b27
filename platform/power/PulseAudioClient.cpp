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
    QHash<quint32, PulseAudioClient::Properties> clients;
    QList<AudioStream> capture;
    // The source each capture stream reads from, by position in capture.
    QList<quint32> captureSources;
    QList<AudioStream> playback;
    // Each stream's own owner properties and its client, by direction and index.
    QHash<std::pair<int, quint32>, std::pair<PulseAudioClient::Properties, quint32>> owners;
    int pending = 0;
    bool failed = false;
};

QString property(const pa_proplist* properties, const char* key)
{
    const char* value = properties ? pa_proplist_gets(properties, key) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

// The properties that name a stream's owner.
PulseAudioClient::Properties ownerProperties(const pa_proplist* properties)
{
    PulseAudioClient::Properties result;
    for (const char* key : {"pipewire.sec.pid", "pipewire.sec.flatpak", "pipewire.access",
                            "pipewire.access.portal.app_id", PA_PROP_APPLICATION_PROCESS_ID}) {
        const char* value = properties ? pa_proplist_gets(properties, key) : nullptr;
        if (value) result.insert(QString::fromLatin1(key), QString::fromUtf8(value));
    }
    return result;
}

pid_t processIdentifierFrom(const QString& text)
{
    bool ok = false;
    const qlonglong pid = text.toLongLong(&ok);
    return ok && pid > 0 && pid <= INT_MAX ? pid_t(pid) : 0;
}

template <typename Info>
AudioStream streamFrom(const Info* info, AudioStream::Direction direction, Listing& listing)
{
    AudioStream stream;
    stream.direction = direction;
    stream.index = info->index;
    listing.owners.insert({int(direction), info->index}, {ownerProperties(info->proplist), info->client});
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

PulseAudioClient::Owner PulseAudioClient::owner(const Properties& stream, const Properties& client)
{
    const auto value = [&](const QString& key) { return stream.value(key, client.value(key)); };
    Owner owner;
    owner.applicationIdentifier = value(QStringLiteral("pipewire.access.portal.app_id"));
    if (const pid_t pid = processIdentifierFrom(value(QStringLiteral("pipewire.sec.pid")))) {
        owner.processIdentifier = pid;
        return owner;
    }
    const bool sandboxed = !owner.applicationIdentifier.isEmpty() ||
                           value(QStringLiteral("pipewire.sec.flatpak")) == QLatin1String("true") ||
                           value(QStringLiteral("pipewire.access")) == QLatin1String("flatpak");
    if (sandboxed) return owner;
    owner.processIdentifier =
        processIdentifierFrom(stream.value(QStringLiteral(PA_PROP_APPLICATION_PROCESS_ID)));
    if (!owner.processIdentifier)
        owner.processIdentifier =
            processIdentifierFrom(client.value(QStringLiteral(PA_PROP_APPLICATION_PROCESS_ID)));
    return owner;
}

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
    pa_operation* operations[4] = {
        pa_context_get_source_info_list(
            m_context,
            [](pa_context*, const pa_source_info* info, int eol, void* userdata) {
                if (finished(userdata, eol) || !info) return;
                // What an output plays is no input device, however it is named.
                if (info->monitor_of_sink != PA_INVALID_INDEX ||
                    property(info->proplist, PA_PROP_DEVICE_CLASS) == QLatin1String("monitor"))
                    static_cast<Listing*>(userdata)->monitorSources.insert(info->index);
            },
            &listing),
        pa_context_get_client_info_list(
            m_context,
            [](pa_context*, const pa_client_info* info, int eol, void* userdata) {
                if (finished(userdata, eol) || !info) return;
                static_cast<Listing*>(userdata)->clients.insert(info->index, ownerProperties(info->proplist));
            },
            &listing),
        pa_context_get_source_output_info_list(
            m_context,
            [](pa_context*, const pa_source_output_info* info, int eol, void* userdata) {
                if (finished(userdata, eol) || !info) return;
                auto* listing = static_cast<Listing*>(userdata);
                listing->capture.append(streamFrom(info, AudioStream::Direction::capture, *listing));
                listing->captureSources.append(info->source);
            },
            &listing),
        pa_context_get_sink_input_info_list(
            m_context,
            [](pa_context*, const pa_sink_input_info* info, int eol, void* userdata) {
                if (finished(userdata, eol) || !info) return;
                auto* listing = static_cast<Listing*>(userdata);
                listing->playback.append(streamFrom(info, AudioStream::Direction::playback, *listing));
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
    for (AudioStream& stream : result) {
        const auto& [properties, client] = listing.owners.value({int(stream.direction), stream.index});
        const Owner found = owner(properties, listing.clients.value(client));
        stream.processIdentifier = found.processIdentifier;
        stream.applicationIdentifier = found.applicationIdentifier;
    }
    return result;
}

} // namespace platform::power
