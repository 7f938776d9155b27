#include "platform/power/LinuxBackend.h"

#include "platform/foundation/Clock.h"
#include "platform/power/Names.h"

#include <QMutexLocker>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <unistd.h>

namespace platform::power {

namespace {

// How the records map onto assertions:
//
// | record                          | AssertType                  | ResourcesUsed | AssertName | Process Name
// |
// |---------------------------------|-----------------------------|---------------|------------|----------------|
// | capture stream (source output)  | PreventUserIdleSystemSleep  | ["audio-in"]  | media.name | process
// binary | | playback stream (sink input)    | PreventUserIdleSystemSleep  | ["audio-out"] | media.name |
// process binary | | inhibitor "idle", mode block    | PreventUserIdleDisplaySleep | —             | why |
// executable/who | | inhibitor "sleep", mode block   | PreventUserIdleSystemSleep  | —             | why |
// executable/who |
//
// Every assertion is on (AssertLevel 255), listed under the process it is for,
// and starts when its record was first seen. Left out:
// - streams that name no process: there is nobody to attribute them to;
// - corked streams: a paused player keeps its stream open but makes no sound,
//   and an assertion is held only while the device is in use;
// - captures from the monitor of an output: they record what is being played
//   (a level meter, a screen recorder), not a microphone;
// - delay inhibitors: they hold sleep back for a moment, they do not keep the
//   machine awake;
// - inhibitors of other users: they are not of this session's applications.
// Streams count as assertions of the system-sleep kind because the audio
// service holds that kind for a process while it plays or records; an idle
// inhibitor keeps the screen from blanking, which is what the display kind is.

constexpr qint64 assertionOn = 255;
const QString systemSleep = QStringLiteral("PreventUserIdleSystemSleep");
const QString displaySleep = QStringLiteral("PreventUserIdleDisplaySleep");

// Streams and inhibitors keep their times apart (see readingFrom).
const QString streamPrefix = QStringLiteral("stream\x1f");
const QString inhibitorPrefix = QStringLiteral("inhibitor\x1f");

QString streamKey(const AudioStream& stream)
{
    const QString direction = stream.direction == AudioStream::Direction::capture
                                  ? QStringLiteral("capture")
                                  : QStringLiteral("playback");
    return streamPrefix +
           QStringList{direction, QString::number(stream.index), QString::number(stream.processIdentifier)}
               .join(QChar(0x1f));
}

QString inhibitorKey(const Inhibitor& inhibitor, const QString& kind)
{
    // The holder, the kind and the reason: logind gives a lock no identity of its own.
    return inhibitorPrefix +
           QStringList{kind, QString::number(inhibitor.processIdentifier), inhibitor.who, inhibitor.why}.join(
               QChar(0x1f));
}

void add(QVariantMap& byProcess, pid_t pid, const QVariantMap& assertion)
{
    const QString key = QString::number(pid);
    QVariantList list = byProcess.value(key).toList();
    list.append(assertion);
    byProcess.insert(key, list);
}

} // namespace

LinuxBackend::LinuxBackend() : m_pulse(std::make_unique<PulseAudioClient>())
{
    m_source = [this] {
        Records records;
        records.streams = m_pulse->streams(sourceTimeoutMilliseconds);
        records.inhibitors = LogindInhibitors::list(sourceTimeoutMilliseconds);
        return records;
    };
}

LinuxBackend::LinuxBackend(Source source) : m_source(std::move(source)) {}

LinuxBackend::~LinuxBackend() = default;

AssertionsReading LinuxBackend::copyAssertionsByProcess()
{
    QMutexLocker lock(&m_mutex);
    const Records records = m_source();
    return readingFrom(records, m_firstSeen, Clock::current().now(), getuid());
}

AssertionsReading LinuxBackend::readingFrom(const Records& records, FirstSeen& firstSeen,
                                            const QDateTime& now, uid_t user)
{
    if (!records.streams && !records.inhibitors) return {};

    FirstSeen seen;
    // A source that did not answer this time keeps its records' times: one slow
    // answer is not the end of a call.
    const QString* silent = !records.streams      ? &streamPrefix
                            : !records.inhibitors ? &inhibitorPrefix
                                                  : nullptr;
    if (silent) {
        for (auto it = firstSeen.cbegin(); it != firstSeen.cend(); ++it) {
            if (it.key().startsWith(*silent)) seen.insert(it.key(), it.value());
        }
    }
    auto startOf = [&](const QString& key) {
        const QDateTime start = firstSeen.value(key, now);
        seen.insert(key, start);
        return start;
    };

    QVariantMap byProcess;
    for (const AudioStream& stream : records.streams.value_or(QList<AudioStream>())) {
        if (stream.processIdentifier <= 0 || stream.corked) continue;
        const bool capture = stream.direction == AudioStream::Direction::capture;
        if (capture && stream.fromMonitor) continue;
        QVariantMap assertion;
        assertion.insert(keys::assertLevel, assertionOn);
        assertion.insert(keys::assertType, systemSleep);
        if (!stream.name.isEmpty()) assertion.insert(keys::assertName, stream.name);
        const QString processName =
            stream.processBinary.isEmpty() ? stream.applicationIdentifier : stream.processBinary;
        if (!processName.isEmpty()) assertion.insert(keys::processName, processName);
        assertion.insert(keys::assertStartWhen, startOf(streamKey(stream)));
        assertion.insert(keys::resourcesUsed,
                         QVariantList{capture ? QStringLiteral("audio-in") : QStringLiteral("audio-out")});
        add(byProcess, stream.processIdentifier, assertion);
    }

    for (const Inhibitor& inhibitor : records.inhibitors.value_or(QList<Inhibitor>())) {
        if (inhibitor.processIdentifier <= 0 || inhibitor.userIdentifier != user ||
            inhibitor.mode != QLatin1String("block"))
            continue;
        const QStringList kinds = inhibitor.what.split(QLatin1Char(':'));
        for (const QString& kind : {QStringLiteral("idle"), QStringLiteral("sleep")}) {
            if (!kinds.contains(kind)) continue;
            QVariantMap assertion;
            assertion.insert(keys::assertLevel, assertionOn);
            assertion.insert(keys::assertType, kind == QLatin1String("idle") ? displaySleep : systemSleep);
            if (!inhibitor.why.isEmpty()) assertion.insert(keys::assertName, inhibitor.why);
            const QString name = inhibitor.processName.isEmpty() ? inhibitor.who : inhibitor.processName;
            if (!name.isEmpty()) assertion.insert(keys::processName, name);
            assertion.insert(keys::assertStartWhen, startOf(inhibitorKey(inhibitor, kind)));
            add(byProcess, inhibitor.processIdentifier, assertion);
        }
    }

    firstSeen = seen;
    AssertionsReading reading;
    reading.status = AssertionsReading::Status::success;
    reading.assertionsByProcess = QVariant(byProcess);
    return reading;
}

void installDefaultBackend()
{
    setBackend(std::make_shared<LinuxBackend>());
}

} // namespace platform::power
