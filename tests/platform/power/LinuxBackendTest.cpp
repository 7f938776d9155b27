#include "platform/power/LinuxBackend.h"
#include "platform/foundation/TestClock.h"
#include "platform/power/Names.h"
#include "tracker/calls/PowerManagementAssertions.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

#include <unistd.h>

using platform::power::AssertionsReading;
using platform::power::AudioStream;
using platform::power::Inhibitor;
using platform::power::LinuxBackend;
namespace keys = platform::power::keys;

namespace {

const QDateTime t0(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC);
constexpr uid_t me = 1000;

AudioStream capture(pid_t pid, const char* name = "Call", quint32 index = 1)
{
    AudioStream s;
    s.direction = AudioStream::Direction::capture;
    s.index = index;
    s.processIdentifier = pid;
    s.processBinary = QStringLiteral("caller");
    s.name = QString::fromUtf8(name);
    return s;
}

AudioStream playback(pid_t pid, const char* name = "Call", quint32 index = 1)
{
    AudioStream s = capture(pid, name, index);
    s.direction = AudioStream::Direction::playback;
    return s;
}

Inhibitor inhibitor(const char* what, pid_t pid = 30, const char* mode = "block", uid_t uid = me)
{
    Inhibitor i;
    i.what = QString::fromUtf8(what);
    i.who = QStringLiteral("Presenter");
    i.why = QStringLiteral("Presentation running");
    i.mode = QString::fromUtf8(mode);
    i.userIdentifier = uid;
    i.processIdentifier = pid;
    i.processName = QStringLiteral("presenter");
    return i;
}

// One assertion as a line: "pid type name process resources start", absent
// fields as "-".
QString line(const QString& pid, const QVariantMap& a)
{
    auto text = [&](const QString& key) {
        return a.contains(key) ? a.value(key).toString() : QStringLiteral("-");
    };
    QStringList resources;
    for (const QVariant& r : a.value(keys::resourcesUsed).toList())
        resources << r.toString();
    const QDateTime start = a.value(keys::assertStartWhen).toDateTime();
    return QStringList{pid,
                       QString::number(a.value(keys::assertLevel).toLongLong()),
                       text(keys::assertType),
                       text(keys::assertName),
                       text(keys::processName),
                       resources.isEmpty() ? QStringLiteral("-") : resources.join(QLatin1Char(',')),
                       start.isValid() ? QString::number(t0.secsTo(start)) : QStringLiteral("-")}
        .join(QLatin1Char(' '));
}

// The assertions, one line each, in a form a failing test shows readably.
std::string lines(const AssertionsReading& reading)
{
    QStringList result;
    const QVariantMap byProcess = reading.assertionsByProcess.value_or(QVariant()).toMap();
    for (auto it = byProcess.cbegin(); it != byProcess.cend(); ++it) {
        for (const QVariant& a : it.value().toList())
            result << line(it.key(), a.toMap());
    }
    return result.join(QLatin1Char('\n')).toStdString();
}

std::string lines(const QStringList& expected)
{
    return expected.join(QLatin1Char('\n')).toStdString();
}

AssertionsReading read(const LinuxBackend::Records& records, LinuxBackend::FirstSeen& seen,
                       const QDateTime& now = t0)
{
    return LinuxBackend::readingFrom(records, seen, now, me);
}

} // namespace

TEST(LinuxPowerBackend, RecordsMapOntoAssertions)
{
    AudioStream corked = playback(11);
    corked.corked = true;
    AudioStream monitor = capture(12);
    monitor.fromMonitor = true;
    AudioStream anonymous = capture(13);
    anonymous.name.clear();
    anonymous.processBinary.clear();
    Inhibitor unnamed = inhibitor("idle", 34);
    unnamed.processName.clear();
    unnamed.why.clear();

    struct Case {
        const char* what;
        LinuxBackend::Records records;
        QStringList expected;
    };
    const Case cases[] = {
        {"capture stream: audio input",
         {QList{capture(10)}, QList<Inhibitor>()},
         {"10 255 PreventUserIdleSystemSleep Call caller audio-in 0"}},
        {"playback stream: audio output",
         {QList{playback(10)}, QList<Inhibitor>()},
         {"10 255 PreventUserIdleSystemSleep Call caller audio-out 0"}},
        {"both of one process, in the server's order",
         {QList{capture(10), playback(10)}, QList<Inhibitor>()},
         {"10 255 PreventUserIdleSystemSleep Call caller audio-in 0",
          "10 255 PreventUserIdleSystemSleep Call caller audio-out 0"}},
        {"corked stream: none", {QList{corked}, QList<Inhibitor>()}, {}},
        {"capture of an output's monitor: none", {QList{monitor}, QList<Inhibitor>()}, {}},
        {"stream of no process: none", {QList{capture(0)}, QList<Inhibitor>()}, {}},
        {"stream without names",
         {QList{anonymous}, QList<Inhibitor>()},
         {"13 255 PreventUserIdleSystemSleep - - audio-in 0"}},
        {"idle inhibitor: display sleep",
         {QList<AudioStream>(), QList{inhibitor("idle")}},
         {"30 255 PreventUserIdleDisplaySleep Presentation running presenter - 0"}},
        {"sleep inhibitor: system sleep",
         {QList<AudioStream>(), QList{inhibitor("sleep")}},
         {"30 255 PreventUserIdleSystemSleep Presentation running presenter - 0"}},
        {"idle and sleep in one lock: both",
         {QList<AudioStream>(), QList{inhibitor("sleep:shutdown:idle")}},
         {"30 255 PreventUserIdleDisplaySleep Presentation running presenter - 0",
          "30 255 PreventUserIdleSystemSleep Presentation running presenter - 0"}},
        {"other kinds only: none",
         {QList<AudioStream>(), QList{inhibitor("shutdown:handle-lid-switch")}},
         {}},
        {"delay lock: none", {QList<AudioStream>(), QList{inhibitor("sleep", 31, "delay")}}, {}},
        {"lock of another user: none", {QList<AudioStream>(), QList{inhibitor("idle", 32, "block", 0)}}, {}},
        {"lock without reason or readable process: its holder's name",
         {QList<AudioStream>(), QList{unnamed}},
         {"34 255 PreventUserIdleDisplaySleep - Presenter - 0"}},
    };
    for (const Case& c : cases) {
        LinuxBackend::FirstSeen seen;
        const AssertionsReading reading = read(c.records, seen);
        EXPECT_EQ(reading.status, AssertionsReading::Status::success) << c.what;
        EXPECT_EQ(lines(reading), lines(c.expected)) << c.what;
    }
}

TEST(LinuxPowerBackend, ReadingFailsOnlyWhenNeitherSourceAnswered)
{
    LinuxBackend::FirstSeen seen;
    const AssertionsReading none = read({std::nullopt, std::nullopt}, seen);
    EXPECT_EQ(none.status, AssertionsReading::Status::failure);
    EXPECT_FALSE(none.assertionsByProcess.has_value());

    for (const LinuxBackend::Records& records : {LinuxBackend::Records{QList<AudioStream>(), std::nullopt},
                                                 LinuxBackend::Records{std::nullopt, QList<Inhibitor>()}}) {
        const AssertionsReading reading = read(records, seen);
        EXPECT_EQ(reading.status, AssertionsReading::Status::success);
        ASSERT_TRUE(reading.assertionsByProcess.has_value());
        EXPECT_TRUE(reading.assertionsByProcess->toMap().isEmpty());
    }
}

TEST(LinuxPowerBackend, StartIsWhenTheRecordWasFirstSeenAndEndsWithIt)
{
    LinuxBackend::FirstSeen seen;
    const AudioStream a = capture(10, "A", 1);
    const AudioStream b = playback(10, "B", 1); // same index, other direction: another stream
    const Inhibitor lock = inhibitor("idle");

    read({QList{a}, QList{lock}}, seen, t0);
    EXPECT_EQ(lines(read({QList{a, b}, QList{lock}}, seen, t0.addSecs(5))),
              lines(QStringList{"10 255 PreventUserIdleSystemSleep A caller audio-in 0",
                                "10 255 PreventUserIdleSystemSleep B caller audio-out 5",
                                "30 255 PreventUserIdleDisplaySleep Presentation running presenter - 0"}));

    // A source that does not answer keeps its records' times; one that answers
    // without a record ends it.
    read({std::nullopt, QList<Inhibitor>()}, seen, t0.addSecs(10));
    EXPECT_EQ(lines(read({QList{b}, QList{lock}}, seen, t0.addSecs(15))),
              lines(QStringList{"10 255 PreventUserIdleSystemSleep B caller audio-out 5",
                                "30 255 PreventUserIdleDisplaySleep Presentation running presenter - 15"}));

    // A stream that comes back is a new one.
    EXPECT_EQ(lines(read({QList{a}, std::nullopt}, seen, t0.addSecs(20))),
              lines(QStringList{"10 255 PreventUserIdleSystemSleep A caller audio-in 20"}));
}

TEST(LinuxPowerBackend, ReaderSeesOneMeetingCandidateForCaptureAndPlaybackOfOneProcess)
{
    platform::TestClock clock(t0);
    platform::ScopedCurrentClock scope(&clock);
    // Ids above the kernel's limit: no real process answers for them.
    const pid_t caller = 5000001;
    const pid_t player = 5000002;
    platform::power::setBackend(std::make_shared<LinuxBackend>([&] {
        return LinuxBackend::Records{
            QList{capture(caller, "Call", 1), playback(caller, "Call", 2), playback(player, "Music", 3)},
            QList<Inhibitor>()};
    }));

    const PowerManagementAssertions reading;
    platform::power::setBackend(nullptr);

    EXPECT_EQ(reading.assertions.size(), 3);
    EXPECT_EQ(reading.pidsOfAppsWithAudioInAssertion, QSet<qint32>{caller});
    EXPECT_EQ(reading.pidsOfAppsWithAudioOutAssertion, (QSet<qint32>{caller, player}));
    ASSERT_EQ(reading.appsWithMeetingRelatedPMAssertions.size(), 1);
    EXPECT_EQ(reading.appsWithMeetingRelatedPMAssertions.first().pid, caller);
    EXPECT_TRUE(
        reading.appsWithMeetingRelatedPMAssertions.first().audioInAndOutAssertionsHaveBeenRecordedSeparately);
    EXPECT_EQ(reading.assertions.first().processName, QStringLiteral("caller"));
    EXPECT_EQ(reading.assertions.first().startedAt, t0);
}

TEST(PulseAudioStreamOwner, TheSoundServersRecordOfThePeerWinsOverWhatTheClientDeclares)
{
    using Properties = platform::power::PulseAudioClient::Properties;
    using Owner = platform::power::PulseAudioClient::Owner;
    const QString pid = QStringLiteral("application.process.id");
    const QString secPid = QStringLiteral("pipewire.sec.pid");
    const QString appId = QStringLiteral("pipewire.access.portal.app_id");
    struct Case {
        const char* what;
        Properties stream;
        Properties client;
        Owner expected;
    };
    const Case cases[] = {
        {"declared by the stream only", {{pid, "410"}}, {}, {410, {}}},
        {"declared by the client only", {}, {{pid, "411"}}, {411, {}}},
        {"the server's pid on the client wins", {{pid, "2"}}, {{secPid, "4242"}, {pid, "2"}}, {4242, {}}},
        {"the server's pid on the stream wins", {{pid, "2"}, {secPid, "4243"}}, {}, {4243, {}}},
        {"sandboxed with the server's pid and app id",
         {{pid, "2"}},
         {{secPid, "5150"}, {appId, "us.zoom.Zoom"}},
         {5150, QStringLiteral("us.zoom.Zoom")}},
        {"sandboxed without the server's pid: no owner",
         {{pid, "2"}},
         {{appId, "us.zoom.Zoom"}},
         {0, QStringLiteral("us.zoom.Zoom")}},
        {"a Flatpak client by its flag: no owner", {{pid, "2"}}, {{"pipewire.sec.flatpak", "true"}}, {0, {}}},
        {"nonsense is no process", {{pid, "-3"}}, {{secPid, "x"}}, {0, {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::power::PulseAudioClient::owner(c.stream, c.client), c.expected) << c.what;
}
