#include "PowerManagementTestSupport.h"

#include "components/legacy/HelperPreferences.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestSupport.h"
#include "tracker/calls/PowerManagementAssertions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

using Assertions = PowerManagementAssertions;

namespace {

const QString systemSleep = QStringLiteral("PreventUserIdleSystemSleep");
const QString displaySleep = QStringLiteral("PreventUserIdleDisplaySleep");

QVariantMap assertion(std::initializer_list<std::pair<const char*, QVariant>> fields)
{
    QVariantMap map;
    for (const auto& [key, value] : fields)
        map.insert(QString::fromUtf8(key), value);
    return map;
}

QVariantList strings(std::initializer_list<const char*> texts)
{
    QVariantList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

QVariantMap callAssertion(const QVariantList& resources)
{
    return assertion(
        {{"AssertLevel", qint64(255)}, {"AssertType", systemSleep}, {"ResourcesUsed", resources}});
}

QSet<qint32> pids(std::initializer_list<qint32> list)
{
    return QSet<qint32>(list);
}

QList<qint32> meetingPids(const Assertions& reading)
{
    QList<qint32> result;
    for (const auto& app : reading.appsWithMeetingRelatedPMAssertions)
        result.append(app.pid);
    return result;
}

ZelmorLegacy::HelperPreferences& preferences()
{
    return ZelmorLegacy::HelperPreferences::sharedInstance();
}

} // namespace

TEST_F(PowerManagementTest, SelectionOfSingleAssertions)
{
    const qint32 pid = fakePid(1);
    const qint32 other = fakePid(2);
    struct Case {
        const char* what;
        QVariantMap dictionary;
        bool kept;
        qint32 countedPid;
        QSet<qint32> in, out, both;
    };
    const QVariantList inAndOut = strings({"audio-in", "audio-out"});
    const Case cases[] = {
        {"input and output in one assertion", callAssertion(inAndOut), true, pid, {}, {}, pids({pid})},
        {"built-in devices count as input and output",
         callAssertion(strings({"BuiltInMicrophoneDevice", "BuiltInSpeakerDevice"})),
         true,
         pid,
         {},
         {},
         pids({pid})},
        {"input only", callAssertion(strings({"audio-in", "camera"})), true, pid, pids({pid}), {}, {}},
        {"output only", callAssertion(strings({"BuiltInSpeakerDevice"})), true, pid, {}, pids({pid}), {}},
        {"other resources", callAssertion(strings({"camera"})), true, pid, {}, {}, {}},
        {"no resources",
         assertion({{"AssertLevel", qint64(255)}, {"AssertType", systemSleep}}),
         true,
         pid,
         {},
         {},
         {}},
        {"resources not all texts",
         callAssertion(QVariantList{QStringLiteral("audio-in"), qint64(1)}),
         true,
         pid,
         {},
         {},
         {}},
        {"resources not a list",
         assertion({{"AssertLevel", qint64(255)},
                    {"AssertType", systemSleep},
                    {"ResourcesUsed", QStringLiteral("audio-in")}}),
         true,
         pid,
         {},
         {},
         {}},
        {"level off",
         assertion({{"AssertLevel", qint64(0)}, {"AssertType", systemSleep}, {"ResourcesUsed", inAndOut}}),
         false,
         pid,
         {},
         {},
         {}},
        {"level as text",
         assertion({{"AssertLevel", QStringLiteral("255")},
                    {"AssertType", systemSleep},
                    {"ResourcesUsed", inAndOut}}),
         false,
         pid,
         {},
         {},
         {}},
        {"level as real number",
         assertion({{"AssertLevel", 255.0}, {"AssertType", systemSleep}, {"ResourcesUsed", inAndOut}}),
         false,
         pid,
         {},
         {},
         {}},
        {"no level",
         assertion({{"AssertType", systemSleep}, {"ResourcesUsed", inAndOut}}),
         false,
         pid,
         {},
         {},
         {}},
        {"display sleep type",
         assertion({{"AssertLevel", qint64(255)}, {"AssertType", displaySleep}, {"ResourcesUsed", inAndOut}}),
         true,
         pid,
         {},
         {},
         pids({pid})},
        {"true type when the type is absent",
         assertion({{"AssertLevel", qint64(255)},
                    {"AssertionTrueType", displaySleep},
                    {"ResourcesUsed", inAndOut}}),
         true,
         pid,
         {},
         {},
         pids({pid})},
        {"true type when the type is another",
         assertion({{"AssertLevel", qint64(255)},
                    {"AssertType", QStringLiteral("PreventSystemSleep")},
                    {"AssertionTrueType", systemSleep},
                    {"ResourcesUsed", inAndOut}}),
         true,
         pid,
         {},
         {},
         pids({pid})},
        {"true type when the type is no text",
         assertion({{"AssertLevel", qint64(255)},
                    {"AssertType", qint64(1)},
                    {"AssertionTrueType", systemSleep},
                    {"ResourcesUsed", inAndOut}}),
         true,
         pid,
         {},
         {},
         pids({pid})},
        {"another type",
         assertion({{"AssertLevel", qint64(255)},
                    {"AssertType", QStringLiteral("PreventSystemSleep")},
                    {"ResourcesUsed", inAndOut}}),
         false,
         pid,
         {},
         {},
         {}},
        {"type with other case",
         assertion({{"AssertLevel", qint64(255)},
                    {"AssertType", QStringLiteral("preventuseridlesystemsleep")},
                    {"ResourcesUsed", inAndOut}}),
         false,
         pid,
         {},
         {},
         {}},
        {"no type",
         assertion({{"AssertLevel", qint64(255)}, {"ResourcesUsed", inAndOut}}),
         false,
         pid,
         {},
         {},
         {}},
        {"USB name with the switch off",
         assertion({{"AssertLevel", qint64(255)},
                    {"AssertType", systemSleep},
                    {"AssertName", QStringLiteral("USBAudio device")},
                    {"ResourcesUsed", inAndOut}}),
         true,
         pid,
         {},
         {},
         pids({pid})},
        {"WebRTC name with the switch off",
         assertion({{"AssertLevel", qint64(255)},
                    {"AssertType", systemSleep},
                    {"AssertName", QStringLiteral("WebRTC has active PeerConnections")},
                    {"ResourcesUsed", QVariantList()}}),
         true,
         pid,
         {},
         {},
         {}},
        {"on behalf of another process",
         assertion({{"AssertLevel", qint64(255)},
                    {"AssertType", systemSleep},
                    {"AssertionOnBehalfOfPID", qint64(other)},
                    {"ResourcesUsed", inAndOut}}),
         true,
         other,
         {},
         {},
         pids({other})},
        {"on behalf of, as text",
         assertion({{"AssertLevel", qint64(255)},
                    {"AssertType", systemSleep},
                    {"AssertionOnBehalfOfPID", QString::number(other)},
                    {"ResourcesUsed", inAndOut}}),
         true,
         pid,
         {},
         {},
         pids({pid})},
        {"on behalf of, beyond 32 bits",
         assertion({{"AssertLevel", qint64(255)},
                    {"AssertType", systemSleep},
                    {"AssertionOnBehalfOfPID", qint64(1) << 40},
                    {"ResourcesUsed", inAndOut}}),
         true,
         pid,
         {},
         {},
         pids({pid})},
    };
    for (const Case& c : cases) {
        setAssertions(pid, {c.dictionary});
        const Assertions reading;
        ASSERT_EQ(reading.assertions.size(), c.kept ? 1 : 0) << c.what;
        if (c.kept) {
            EXPECT_EQ(reading.assertions.first().pid, c.countedPid) << c.what;
        }
        EXPECT_EQ(reading.pidsOfAppsWithAudioInAssertion, c.in) << c.what;
        EXPECT_EQ(reading.pidsOfAppsWithAudioOutAssertion, c.out) << c.what;
        EXPECT_EQ(reading.pidsOfAppsWithBothAssertions, c.both) << c.what;
    }
}

TEST_F(PowerManagementTest, FieldsOfAKeptAssertion)
{
    const QDateTime started = start().addSecs(-60);
    setAssertions(fakePid(1), {assertion({{"AssertLevel", qint64(255)},
                                          {"AssertType", displaySleep},
                                          {"AssertionTrueType", systemSleep},
                                          {"AssertName", QStringLiteral("Call")},
                                          {"Process Name", QStringLiteral("Example")},
                                          {"AssertStartWhen", started},
                                          {"ResourcesUsed", strings({"audio-in", "audio-out", "audio-in"})}}),
                               assertion({{"AssertLevel", qint64(255)},
                                          {"AssertionTrueType", systemSleep},
                                          {"AssertName", qint64(3)},
                                          {"Process Name", QVariant()},
                                          {"AssertStartWhen", QStringLiteral("2024-05-01")}})});
    const Assertions reading;
    ASSERT_EQ(reading.assertions.size(), 2);
    const Assertions::Assertion full{
        fakePid(1),   QStringLiteral("Example"),
        displaySleep, QStringLiteral("Call"),
        started,      QSet<QString>{QStringLiteral("audio-in"), QStringLiteral("audio-out")}};
    EXPECT_EQ(reading.assertions.at(0), full);
    // Mistyped values count as absent; the true type is never stored.
    EXPECT_EQ(reading.assertions.at(1), (Assertions::Assertion{fakePid(1), {}, {}, {}, {}, {}}));
}

TEST_F(PowerManagementTest, InputAndOutputFromSeparateAssertions)
{
    const qint32 separate = fakePid(1);
    const qint32 outputOnly = fakePid(2);
    const qint32 onBehalf = fakePid(3);
    const qint32 together = fakePid(4);
    QVariantMap dictionary;
    dictionary.insert(
        QString::number(separate),
        QVariantList{callAssertion(strings({"audio-in"})), callAssertion(strings({"BuiltInSpeakerDevice"}))});
    dictionary.insert(QString::number(outputOnly), QVariantList{callAssertion(strings({"audio-out"}))});
    // The audio service holds input and output on behalf of one application.
    QVariantMap input = callAssertion(strings({"audio-in"}));
    input.insert(QStringLiteral("AssertionOnBehalfOfPID"), qint64(onBehalf));
    QVariantMap output = callAssertion(strings({"audio-out"}));
    output.insert(QStringLiteral("AssertionOnBehalfOfPID"), qint64(onBehalf));
    dictionary.insert(QString::number(fakePid(77)), QVariantList{input, output});
    dictionary.insert(QString::number(together),
                      QVariantList{callAssertion(strings({"audio-in", "audio-out"})),
                                   callAssertion(strings({"audio-in"}))});
    setDictionary(dictionary);

    const Assertions reading;
    EXPECT_EQ(reading.assertions.size(), 7);
    EXPECT_EQ(reading.pidsOfAppsWithAudioInAssertion, pids({separate, onBehalf, together}));
    EXPECT_EQ(reading.pidsOfAppsWithAudioOutAssertion, pids({separate, outputOnly, onBehalf}));
    EXPECT_EQ(reading.pidsOfAppsWithBothAssertions, pids({together}));
    EXPECT_EQ(meetingPids(reading), (QList<qint32>{separate, onBehalf, together}));
    for (const auto& app : reading.appsWithMeetingRelatedPMAssertions) {
        // "Separate" means: the process is in the input-only set.
        EXPECT_TRUE(app.audioInAndOutAssertionsHaveBeenRecordedSeparately) << app.pid;
    }

    setAssertions(together, {callAssertion(strings({"audio-in", "audio-out"}))});
    const Assertions single;
    ASSERT_EQ(single.appsWithMeetingRelatedPMAssertions.size(), 1);
    EXPECT_FALSE(
        single.appsWithMeetingRelatedPMAssertions.first().audioInAndOutAssertionsHaveBeenRecordedSeparately);
}

TEST_F(PowerManagementTest, AssertionsOfTheMaximumAgeOrOlderAreDropped)
{
    struct Case {
        const char* what;
        QVariant startedAt;
        bool kept;
    };
    const Case cases[] = {
        {"no start date", QVariant(), true},
        {"exactly the maximum age", start().addSecs(-14400), false},
        {"older", start().addSecs(-20000), false},
        {"one second younger", start().addSecs(-14399), true},
        {"a millisecond younger", start().addMSecs(-14399999), true},
        {"in the future", start().addSecs(3600), true},
    };
    for (const Case& c : cases) {
        QVariantMap dictionary = callAssertion(strings({"audio-in", "audio-out"}));
        if (c.startedAt.isValid()) dictionary.insert(QStringLiteral("AssertStartWhen"), c.startedAt);
        setAssertions(fakePid(1), {dictionary});
        EXPECT_EQ(Assertions().assertions.size(), c.kept ? 1 : 0) << c.what;
    }
}

TEST_F(PowerManagementTest, MaximumAgeIsReadOnEveryConstruction)
{
    QVariantMap dictionary = callAssertion(strings({"audio-in", "audio-out"}));
    dictionary.insert(QStringLiteral("AssertStartWhen"), start().addSecs(-10));
    QVariantMap undated = callAssertion(strings({"audio-in"}));
    QVariantMap future = callAssertion(strings({"audio-out"}));
    future.insert(QStringLiteral("AssertStartWhen"), start().addSecs(5));
    QVariantMap now = callAssertion(strings({"audio-out"}));
    now.insert(QStringLiteral("AssertStartWhen"), start());
    setAssertions(fakePid(1), {dictionary, undated, future, now});

    EXPECT_EQ(Assertions().assertions.size(), 4);
    preferences().setDouble(0, QStringLiteral("RunningCallDetector_maximumPMAssertionAge"));
    const Assertions none;
    ASSERT_EQ(none.assertions.size(), 2);
    EXPECT_FALSE(none.assertions.at(0).startedAt.has_value());
    EXPECT_EQ(none.assertions.at(1).startedAt, start().addSecs(5));
    preferences().setDouble(9.5, QStringLiteral("RunningCallDetector_maximumPMAssertionAge"));
    EXPECT_EQ(Assertions().assertions.size(), 3);
}

TEST_F(PowerManagementTest, USBAudioSwitchDropsUSBDevicesBeforeAnythingElse)
{
    preferences().setBool(true, QStringLiteral("PowerManagementAssertions_suppressUSBAudioDevices"));
    const QVariantList inAndOut = strings({"audio-in", "audio-out"});
    setAssertions(fakePid(1), {assertion({{"AssertLevel", qint64(255)},
                                          {"AssertType", systemSleep},
                                          {"AssertName", QStringLiteral("com.example.USBAudioDevice")},
                                          {"ResourcesUsed", inAndOut}}),
                               assertion({{"AssertLevel", qint64(255)},
                                          {"AssertType", systemSleep},
                                          {"AssertName", QStringLiteral("usbaudio in lower case")},
                                          {"ResourcesUsed", strings({"audio-in"})}}),
                               assertion({{"AssertLevel", qint64(255)},
                                          {"AssertType", systemSleep},
                                          {"ResourcesUsed", strings({"audio-out"})}})});
    const Assertions reading;
    ASSERT_EQ(reading.assertions.size(), 2);
    EXPECT_EQ(reading.assertions.at(0).name, QStringLiteral("usbaudio in lower case"));
    EXPECT_TRUE(reading.pidsOfAppsWithBothAssertions.isEmpty());
    EXPECT_EQ(meetingPids(reading), QList<qint32>{fakePid(1)});
}

TEST_F(PowerManagementTest, WebRTCSwitchCountsForInputAndOutput)
{
    preferences().setBool(true,
                          QStringLiteral("PowerManagementAssertions_treatWebRTCLikeAudioInAndOutAssertions"));
    const QString webRTC = QStringLiteral("Chrome: WebRTC has active PeerConnections");
    QVariantMap dictionary;
    dictionary.insert(QString::number(fakePid(1)),
                      QVariantList{assertion({{"AssertLevel", qint64(255)},
                                              {"AssertType", systemSleep},
                                              {"AssertName", webRTC},
                                              {"ResourcesUsed", QVariantList()}})});
    // Without resources a WebRTC assertion counts for nothing either.
    dictionary.insert(QString::number(fakePid(2)), QVariantList{assertion({{"AssertLevel", qint64(255)},
                                                                           {"AssertType", systemSleep},
                                                                           {"AssertName", webRTC}})});
    // The resources are not looked at.
    dictionary.insert(QString::number(fakePid(3)),
                      QVariantList{assertion({{"AssertLevel", qint64(255)},
                                              {"AssertType", systemSleep},
                                              {"AssertName", webRTC},
                                              {"ResourcesUsed", strings({"audio-in", "audio-out"})}})});
    setDictionary(dictionary);

    const Assertions reading;
    EXPECT_EQ(reading.assertions.size(), 3);
    EXPECT_EQ(reading.pidsOfAppsWithAudioInAssertion, pids({fakePid(1), fakePid(3)}));
    EXPECT_EQ(reading.pidsOfAppsWithAudioOutAssertion, pids({fakePid(1), fakePid(3)}));
    EXPECT_TRUE(reading.pidsOfAppsWithBothAssertions.isEmpty());
    EXPECT_EQ(meetingPids(reading), (QList<qint32>{fakePid(1), fakePid(3)}));
    EXPECT_TRUE(
        reading.appsWithMeetingRelatedPMAssertions.first().audioInAndOutAssertionsHaveBeenRecordedSeparately);
}

TEST_F(PowerManagementTest, UnusableAnswersGiveTheEmptyValueAndNoLog)
{
    struct Case {
        const char* what;
        platform::power::AssertionsReading reading;
    };
    using Status = platform::power::AssertionsReading::Status;
    const QVariantList good{callAssertion(strings({"audio-in", "audio-out"}))};
    auto keyed = [](const QString& key, const QVariant& value) {
        QVariantMap map;
        map.insert(key, value);
        return QVariant(map);
    };
    const Case cases[] = {
        {"failure status", {Status::failure, keyed(QString::number(fakePid(1)), good)}},
        {"no dictionary", {Status::success, std::nullopt}},
        {"a list instead of a dictionary", {Status::success, QVariant(good)}},
        {"keyed by names", {Status::success, keyed(QStringLiteral("zoom"), good)}},
        {"keyed by numbers with blanks", {Status::success, keyed(QStringLiteral(" 5"), good)}},
        {"keyed beyond 32 bits", {Status::success, keyed(QStringLiteral("99999999999"), good)}},
        {"a value that is not a list", {Status::success, keyed(QString::number(fakePid(1)), good.first())}},
        {"a list of texts", {Status::success, keyed(QString::number(fakePid(1)), strings({"audio-in"}))}},
    };
    for (const Case& c : cases) {
        backend->setReading(c.reading);
        int logged = 0;
        const Assertions reading([&logged](const QString&) { ++logged; });
        EXPECT_TRUE(reading.assertions.isEmpty()) << c.what;
        EXPECT_TRUE(reading.pidsOfAppsWithAudioInAssertion.isEmpty()) << c.what;
        EXPECT_TRUE(reading.pidsOfAppsWithAudioOutAssertion.isEmpty()) << c.what;
        EXPECT_TRUE(reading.pidsOfAppsWithBothAssertions.isEmpty()) << c.what;
        EXPECT_TRUE(reading.appsWithMeetingRelatedPMAssertions.isEmpty()) << c.what;
        EXPECT_EQ(logged, 0) << c.what;
    }
}

TEST_F(PowerManagementTest, AnEmptyDictionaryIsStillLogged)
{
    loadFixture("empty.json");
    QStringList logged;
    const Assertions reading([&logged](const QString& text) { logged.append(text); });
    EXPECT_TRUE(reading.assertions.isEmpty());
    EXPECT_EQ(logged,
              (QStringList{
                  QStringLiteral("PowerManagementAssertions.pmAssertionsDictionary:"), QStringLiteral("{}"),
                  QStringLiteral("\nPowerManagementAssertions\n"
                                 "\tassertions:\n\n"
                                 "\tpidsOfAppsWithAudioOutAssertion: []\n"
                                 "\tpidsOfAppsWithAudioInAssertion: []\n"
                                 "\tpidsOfAppsWithBothAssertions: []\n"
                                 "\tappsWithMeetingRelatedPMAssertions:\n"),
                  QStringLiteral("\nInfo for *all* processes found in the assertions dictionary:\n")}));
}

TEST_F(PowerManagementTest, TextForms)
{
    const Assertions::Assertion full{
        fakePid(1),
        QStringLiteral("Example"),
        systemSleep,
        QStringLiteral("Call"),
        QDateTime(QDate(2024, 5, 1), QTime(11, 30), Qt::OffsetFromUTC, 7200),
        QSet<QString>{QStringLiteral("audio-out"), QStringLiteral("say \"hi\"")}};
    EXPECT_EQ(full.description(),
              QStringLiteral(
                  "Assertion(pid: 5000001, processName: Example, type: PreventUserIdleSystemSleep, name: "
                  "Call, startedAt: 2024-05-01 09:30:00 +0000, resourcesUsed: [\"audio-out\", "
                  "\"say \\\"hi\\\"\"])"));
    EXPECT_EQ((Assertions::Assertion{fakePid(1), {}, {}, {}, {}, QSet<QString>()}).description(),
              QStringLiteral("Assertion(pid: 5000001, resourcesUsed: [])"));

    platform::workspace::RunningApplication zoom;
    zoom.processIdentifier = fakePid(2);
    zoom.bundleIdentifier = QStringLiteral("us.zoom.xos");
    zoom.localizedName = QStringLiteral("zoom.us");
    const auto handle = workspace->addApplication(zoom);
    const Assertions::PIDAndRunningApplication app(fakePid(2), pids({fakePid(2)}));
    EXPECT_EQ(app.description(),
              QString(QStringLiteral("PIDAndRunningApplication(pid: 5000002, applicationName: zoom.us, "
                                     "bundleIdentifier: us.zoom.xos, application: ") +
                      handle->description() + QStringLiteral(", audioInAndOutSeparate: true)")));
    EXPECT_EQ(Assertions::PIDAndRunningApplication(fakePid(3), {}).description(),
              QStringLiteral("PIDAndRunningApplication(pid: 5000003, audioInAndOutSeparate: false)"));
}

TEST_F(PowerManagementTest, ApplicationsBehindMeetingProcesses)
{
    struct Case {
        const char* what;
        std::optional<QString> bundleIdentifier;
        QString localizedName;
        std::optional<QString> expectedIdentifier;
        std::optional<QString> expectedName;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("us.zoom.xos"), QStringLiteral("zoom.us"), QStringLiteral("us.zoom.xos"),
         QStringLiteral("zoom.us")},
        {"renderer helper", QStringLiteral("com.tinyspeck.slackmacgap.helper"),
         QStringLiteral("Slack Helper (Renderer)"), QStringLiteral("com.tinyspeck.slackmacgap.helper"),
         QStringLiteral("Slack")},
        {"helper", QStringLiteral("org.example.helper"), QStringLiteral("Example Helper"),
         QStringLiteral("org.example.helper"), QStringLiteral("Example")},
        {"renderer", QStringLiteral("org.example.renderer"), QStringLiteral("Example (Renderer)"),
         QStringLiteral("org.example.renderer"), QStringLiteral("Example")},
        {"suffixes in the other order", QStringLiteral("org.example"),
         QStringLiteral("Example (Renderer) Helper"), QStringLiteral("org.example"),
         QStringLiteral("Example (Renderer)")},
        {"suffix only once", QStringLiteral("org.example"), QStringLiteral("Example Helper Helper"),
         QStringLiteral("org.example"), QStringLiteral("Example Helper")},
        {"invisible marks", QStringLiteral("org.example"), QStringLiteral("\u200EExample\u202C"),
         QStringLiteral("org.example"), QStringLiteral("Example")},
        {"no display name", QStringLiteral("org.example"), QString(), QStringLiteral("org.example"),
         std::nullopt},
        // Neither a running-application identifier nor an executable to look up.
        {"no identifier", std::nullopt, QStringLiteral("Example Helper"), std::nullopt,
         QStringLiteral("Example")},
        {"nothing at all", std::nullopt, QString(), std::nullopt, std::nullopt},
    };
    qint32 pid = fakePid(100);
    for (const Case& c : cases) {
        ++pid;
        platform::workspace::RunningApplication app;
        app.processIdentifier = pid;
        app.bundleIdentifier = c.bundleIdentifier;
        app.localizedName = c.localizedName;
        workspace->addApplication(app);
        const Assertions::PIDAndRunningApplication mapped(pid, {});
        ASSERT_TRUE(mapped.application) << c.what;
        EXPECT_EQ(mapped.bundleIdentifier, c.expectedIdentifier) << c.what;
        EXPECT_EQ(mapped.applicationName, c.expectedName) << c.what;
    }
    // A process the workspace does not know, whose executable cannot be found.
    const Assertions::PIDAndRunningApplication ended(fakePid(999), {});
    EXPECT_FALSE(ended.application);
    EXPECT_FALSE(ended.bundleIdentifier.has_value());
    EXPECT_FALSE(ended.applicationName.has_value());
}

namespace {

// A copy of a small program at a path of our choosing, run as a real process, so
// its executable path leads to a desktop entry.
class HelperProcess {
public:
    explicit HelperProcess(const QString& programPath)
    {
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        QDir().mkpath(QFileInfo(programPath).absolutePath());
        QFile::copy(sleep, programPath);
        QFile::setPermissions(programPath, QFile::permissions(programPath) | QFileDevice::ExeOwner);
        m_process.start(programPath, {QStringLiteral("30")});
        m_process.waitForStarted();
    }
    ~HelperProcess()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    qint32 pid() const { return qint32(m_process.processId()); }

private:
    QProcess m_process;
};

void writeDesktopEntry(const QString& id, const QString& contents)
{
    const QString dir =
        QDir(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))).filePath(QStringLiteral("applications"));
    QDir().mkpath(dir);
    QFile file(QDir(dir).filePath(id + QStringLiteral(".desktop")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents.toUtf8());
}

} // namespace

TEST_F(PowerManagementTest, ApplicationFoundThroughTheExecutable)
{
    const QString program =
        QDir(zelmor::test::testHome()).filePath(QStringLiteral("Example/helpers/example-helper-renderer"));
    writeDesktopEntry(
        QStringLiteral("org.example.Example.Helper"),
        QString(QStringLiteral("[Desktop Entry]\nType=Application\nName=Example Helper (Renderer)\nExec=\"") +
                program + QStringLiteral("\" --type=renderer\n")));
    writeDesktopEntry(
        QStringLiteral("org.example.Other"),
        QStringLiteral("[Desktop Entry]\nType=Application\nName=Other\nExec=/nonexistent/other\n"));
    HelperProcess helper(program);
    ASSERT_GT(helper.pid(), 0);

    const Assertions::AlternativeApplicationInfo info = Assertions::alternativeApplicationInfo(helper.pid());
    EXPECT_EQ(info.bundleIdentifier, QStringLiteral("org.example.Example.Helper"));
    EXPECT_EQ(info.localizedName, QStringLiteral("Example Helper (Renderer)"));

    // Not known to the workspace: identifier and name come from the executable.
    const Assertions::PIDAndRunningApplication unknown(helper.pid(), {});
    EXPECT_FALSE(unknown.application);
    EXPECT_EQ(unknown.bundleIdentifier, QStringLiteral("org.example.Example.Helper"));
    EXPECT_EQ(unknown.applicationName, QStringLiteral("Example"));

    // Known without identifier: the identifier comes from the executable, the name stays.
    platform::workspace::RunningApplication app;
    app.processIdentifier = helper.pid();
    app.localizedName = QStringLiteral("Example Renderer");
    workspace->addApplication(app);
    const Assertions::PIDAndRunningApplication named(helper.pid(), {});
    EXPECT_EQ(named.bundleIdentifier, QStringLiteral("org.example.Example.Helper"));
    EXPECT_EQ(named.applicationName, QStringLiteral("Example Renderer"));

    EXPECT_FALSE(Assertions::alternativeApplicationInfo(fakePid(999)).bundleIdentifier.has_value());
}

TEST_F(PowerManagementTest, WithoutLoggerTheLogGoesToStandardOutputWhenAsked)
{
    loadFixture("empty.json");
    platform::UserDefaults::standard()->setBool(
        QStringLiteral("PowerManagementAssertions_dumpRecordedAssertions"), true);
    const QString path = QDir(zelmor::test::testHome()).filePath(QStringLiteral("stdout.txt"));
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    FILE* capture = std::fopen(path.toLocal8Bit().constData(), "w");
    ASSERT_NE(capture, nullptr);
    dup2(fileno(capture), STDOUT_FILENO);
    {
        const Assertions reading;
    }
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::fclose(capture);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        QString::fromUtf8(file.readAll()),
        QStringLiteral("PowerManagementAssertions.pmAssertionsDictionary:\n{}\n\nPowerManagementAssertions\n"
                       "\tassertions:\n\n\tpidsOfAppsWithAudioOutAssertion: []\n"
                       "\tpidsOfAppsWithAudioInAssertion: []\n\tpidsOfAppsWithBothAssertions: []\n"
                       "\tappsWithMeetingRelatedPMAssertions:\n\n\n"
                       "Info for *all* processes found in the assertions dictionary:\n\n"));
}
