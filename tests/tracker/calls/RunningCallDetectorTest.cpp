#include "CallDetectorTestSupport.h"

#include "components/database/ReferenceDate.h"
#include "components/database/UserNotificationCenter.h"
#include "platform/power/LinuxBackend.h"

#include "tests/support/TestSupport.h"

#include <thread>
#include <unistd.h>

using CallProperties = RunningCallDetector::CallProperties;

namespace {

const QString lastDetectedCallDateKey = QStringLiteral("RunningCallDetector_lastDetectedCallDate");
const QString immediateSaveKey = QStringLiteral("RunningCallDetector_immediatelySaveTimeEntriesForCalls");

using Mode = ZelmorLegacy::HelperPreferences::CallNotificationMode;

} // namespace

TEST_F(CallDetectorTest, ACallEndsOnlyWhenUnseenForMoreThanTheThreshold)
{
    hold({zoom(), example()});
    sample();
    ASSERT_EQ(detector->runningCallsByBundleIdentifier().size(), 2);
    EXPECT_TRUE(detector->hasRunningCall());

    hold({});
    advance(2200);
    sample();
    EXPECT_EQ(detector->runningCallsByBundleIdentifier().size(), 2) << "exactly the threshold: still running";
    advance(10);
    sample();
    EXPECT_TRUE(detector->runningCallsByBundleIdentifier().isEmpty());
    EXPECT_FALSE(detector->hasRunningCall());

    // Seen once: a duration of 0, nothing offered.
    EXPECT_EQ(notifications->authorizationRequests(), 0);
    EXPECT_TRUE(editor->shown.empty());
    EXPECT_FALSE(preferences().object(lastDetectedCallDateKey).isValid());
    const auto ended =
        eventsNamed(QStringLiteral("RunningCallDetector.callEndDetected.forUnknownApplication"));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].attributes.value(QStringLiteral("bundleIdentifier")),
              QStringLiteral("org.example.Talk"));
    EXPECT_EQ(ended[0].attributes.value(QStringLiteral("appName")), QStringLiteral("Example"));
    EXPECT_EQ(ended[0].attributes.value(QStringLiteral("actionTaken")), QStringLiteral("tooShort"));
    EXPECT_EQ(
        eventsNamed(QStringLiteral("RunningCallDetector.callStartDetected.forUnknownApplication")).size(),
        1u);

    // The same application again is a new call.
    hold({zoom()});
    sample();
    EXPECT_EQ(detector->runningCallsByBundleIdentifier().value(QStringLiteral("us.zoom.xos")).startedAt,
              clock.now());
}

TEST_F(CallDetectorTest, OnlyCallsOfAtLeastTheMinimumDurationAreOffered)
{
    preferences().setCallNotificationMode(Mode::popover);
    struct Case {
        qint64 milliseconds;
        bool offered;
    };
    for (const Case& c : {Case{59900, false}, Case{60000, true}}) {
        SCOPED_TRACE(c.milliseconds);
        const size_t before = editor->shown.size();
        runCall({zoom()}, c.milliseconds);
        EXPECT_EQ(editor->shown.size(), before + (c.offered ? 1 : 0));
    }
}

TEST_F(CallDetectorTest, ARunningTimerBlocksTheOffer)
{
    preferences().setCallNotificationMode(Mode::popover);
    ZelmorUI::TaskActivityEditorValues timer;
    timer.title = QStringLiteral("Writing");
    timer.start = clock.now();
    ASSERT_TRUE(manager->startTaskActivity(timer));
    preferences().setBool(true, immediateSaveKey);

    runCall({zoom()}, 120000);

    EXPECT_TRUE(editor->shown.empty());
    EXPECT_TRUE(managerEditor->shown.empty());
    EXPECT_EQ(entries().size(), 1u) << "only the timer";
    EXPECT_FALSE(preferences().object(lastDetectedCallDateKey).isValid());
}

TEST_F(CallDetectorTest, WithoutAStoreNothingIsOfferedButTheCallStillEnds)
{
    preferences().setCallNotificationMode(Mode::popover);
    wrapper->setActivityWriter(nullptr);
    runCall({zoom()}, 120000);
    EXPECT_TRUE(detector->runningCallsByBundleIdentifier().isEmpty());
    EXPECT_TRUE(editor->shown.empty());
    EXPECT_FALSE(preferences().object(lastDetectedCallDateKey).isValid());
}

TEST_F(CallDetectorTest, ModesAndImmediateSaving)
{
    struct Case {
        const char* name;
        bool immediate;
        qint64 mode;
        bool permissionGranted;
        int notifications; // delivered
        int editors;       // the call editor
        int entryEditors;  // the saved entry's editor
        int savedEntries;
        const char* actionTaken;
    };
    const Case cases[] = {
        {"notification", false, 0, true, 1, 0, 0, 0, "notification"},
        {"notification denied", false, 0, false, 0, 1, 0, 0, "popover_notificationWasDenied"},
        {"popover", false, 1, true, 0, 1, 0, 0, "popover"},
        {"none", false, 2, true, 0, 0, 0, 0, "none"},
        {"unknown mode", false, 7, true, 0, 0, 0, 0, "none"},
        {"save, then notification mode", true, 0, true, 0, 0, 1, 1, "saveAndEdit"},
        {"save, then popover mode", true, 1, true, 0, 0, 1, 1, "saveAndEdit"},
        {"save only", true, 2, true, 0, 0, 0, 1, "save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty store and fresh records.
        wrapper->db()->mutate(
            [](ZelmorDatabase::DatabaseMutator& m) { m.statement("DELETE FROM task_activities").exec(); });
        const int deliveriesBefore = int(notifications->deliveries().size());
        editor->shown.clear();
        managerEditor->shown.clear();
        preferences().setObject({}, lastDetectedCallDateKey);
        {
            QMutexLocker lock(&eventsMutex);
            events.clear();
        }
        preferences().setBool(c.immediate, immediateSaveKey);
        preferences().setInt(c.mode, QStringLiteral("callNotificationMode"));
        notifications->setAuthorizationGranted(c.permissionGranted);

        // Started and last seen with fractions of a second, which the entry drops.
        advance(250);
        const QDateTime startedAt = clock.now();
        runCall({example()}, 150500);
        const QDateTime lastSeen = startedAt.addMSecs(150500);

        EXPECT_EQ(int(notifications->deliveries().size()) - deliveriesBefore, c.notifications);
        EXPECT_EQ(int(editor->shown.size()), c.editors);
        EXPECT_EQ(int(managerEditor->shown.size()), c.entryEditors);
        const auto saved = entries();
        ASSERT_EQ(int(saved.size()), c.savedEntries);
        if (!saved.empty()) {
            EXPECT_EQ(saved[0].title, QStringLiteral("Example call"));
            EXPECT_EQ(saved[0].startDate,
                      std::floor(ZelmorDatabase::referenceSecondsFromDateTime(startedAt)));
            EXPECT_EQ(saved[0].endDate, std::floor(ZelmorDatabase::referenceSecondsFromDateTime(lastSeen)));
            EXPECT_TRUE(saved[0].provenanceMetadata.isEmpty());
        }
        if (c.entryEditors) {
            EXPECT_EQ(managerEditor->shown[0].request.kind,
                      ZelmorUI::TaskActivityEditorRequest::Kind::editFinished);
            EXPECT_FALSE(managerEditor->shown[0].request.centred);
        }
        EXPECT_TRUE(preferences().object(lastDetectedCallDateKey).isValid());
        const auto ended =
            eventsNamed(QStringLiteral("RunningCallDetector.callEndDetected.forUnknownApplication"));
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0].attributes.value(QStringLiteral("actionTaken")), QString::fromUtf8(c.actionTaken));
    }
}

TEST_F(CallDetectorTest, ABrowserThatIsBothAnUnknownApplicationAndAMeetingMakesOneEntry)
{
    const CallHolder chromium{fakePid(7), QStringLiteral("chromium"), QStringLiteral("Chromium"), true};
    hold({chromium});
    platform::workspace::RunningApplication frontmost;
    frontmost.processIdentifier = fakePid(7);
    frontmost.bundleIdentifier = QStringLiteral("chromium");
    ZRActivity activity(platform::workspace::makeRunningApplication(frontmost));
    activity.details()->setDocumentPath(QStringLiteral("https://meet.google.com/abc-defg-hij"));
    activity.details()->setWindowTitle(QStringLiteral("Meet - Weekly sync \u2013 Work - Chromium"));

    sample(&activity);
    const auto calls = detector->runningCallsByBundleIdentifier();
    ASSERT_EQ(calls.size(), 1);
    const CallProperties call = calls.value(QStringLiteral("chromium"));
    EXPECT_EQ(call.metadata.serviceName, QStringLiteral("Google Meet"));
    EXPECT_EQ(call.metadata.appName, QStringLiteral("Chromium"));
    EXPECT_EQ(call.metadata.meetingTitle, QStringLiteral("Weekly sync"));
    EXPECT_TRUE(call.metadata.audioInAndOutAssertionsHaveBeenRecordedSeparately);
    // A browser is never reported as an unknown application.
    EXPECT_TRUE(
        eventsNamed(QStringLiteral("RunningCallDetector.callStartDetected.forUnknownApplication")).empty());

    // Later samples on another page keep what was learnt.
    activity.details()->setDocumentPath(QStringLiteral("https://example.org/"));
    advance(1000);
    sample(&activity);
    EXPECT_EQ(
        detector->runningCallsByBundleIdentifier().value(QStringLiteral("chromium")).metadata.meetingTitle,
        QStringLiteral("Weekly sync"));

    // With browser meetings switched off, the browser is only an unknown application.
    preferences().setBool(false, QStringLiteral("RunningCallDetector_browserBasedCallDetectionEnabled"));
    hold({});
    advance(3000);
    sample(&activity);
    hold({chromium});
    activity.details()->setDocumentPath(QStringLiteral("https://meet.google.com/abc-defg-hij"));
    sample(&activity);
    EXPECT_EQ(
        detector->runningCallsByBundleIdentifier().value(QStringLiteral("chromium")).metadata.serviceName,
        std::nullopt);
}

TEST_F(CallDetectorTest, OneOffEventsAreSentOncePerProcess)
{
    const CallHolder other{fakePid(3), QStringLiteral("org.example.Other"), QStringLiteral("Other"), true};
    hold({example(), zoom(), other});
    sample();
    advance(1000);
    sample();

    const auto parallel =
        eventsNamed(QStringLiteral("RunningCallDetector.multipleParallelPMAssertionsDetected"));
    ASSERT_EQ(parallel.size(), 1u);
    EXPECT_EQ(parallel[0].attributes.value(QStringLiteral("numberOfParallelPMAssertions")).toInt(), 3);
    EXPECT_EQ(parallel[0].attributes.value(QStringLiteral("bundleIdentifiers")),
              QStringLiteral("org.example.Other,org.example.Talk,us.zoom.xos"));

    // Once per bundle identifier, and only for separately recorded audio (not Zoom's).
    const auto detected = eventsNamed(QStringLiteral("RunningCallDetector.meetingPMAssertionDetected"));
    ASSERT_EQ(detected.size(), 2u);
    QStringList identifiers;
    for (const auto& event : detected)
        identifiers << event.attributes.value(QStringLiteral("bundleIdentifier")).toString();
    identifiers.sort();
    EXPECT_EQ(identifiers,
              (QStringList{QStringLiteral("org.example.Other"), QStringLiteral("org.example.Talk")}));

    // Calls ending and starting again do not repeat them.
    hold({});
    advance(3000);
    sample();
    hold({example(), zoom()});
    sample();
    EXPECT_EQ(eventsNamed(QStringLiteral("RunningCallDetector.multipleParallelPMAssertionsDetected")).size(),
              1u);
    EXPECT_EQ(eventsNamed(QStringLiteral("RunningCallDetector.meetingPMAssertionDetected")).size(), 2u);
}

TEST_F(CallDetectorTest, DescriptionOfRunningCallsNamesTheReportableCallsEarliestFirst)
{
    EXPECT_EQ(detector->descriptionOfRunningCalls(), std::nullopt);

    // An application without a known service whose audio was not recorded separately.
    const CallHolder silent{fakePid(4), QStringLiteral("org.example.Silent"), QStringLiteral("Silent")};
    hold({silent});
    sample();
    EXPECT_FALSE(detector->hasRunningCall());
    EXPECT_EQ(detector->descriptionOfRunningCalls(), std::nullopt);

    const CallHolder chromium{fakePid(7), QStringLiteral("chromium"), QStringLiteral("Chromium")};
    platform::workspace::RunningApplication frontmost;
    frontmost.bundleIdentifier = QStringLiteral("chromium");
    ZRActivity activity(platform::workspace::makeRunningApplication(frontmost));
    activity.details()->setDocumentPath(QStringLiteral("https://meet.google.com/abc-defg-hij"));
    activity.details()->setWindowTitle(QStringLiteral("Meet - Standup"));

    advance(1000);
    hold({silent, zoom()});
    sample();
    advance(1000);
    hold({silent, zoom(), chromium});
    sample(&activity);
    advance(1000);
    hold({silent, zoom(), chromium, example()});
    sample(&activity);
    advance(90000);
    sample(&activity);
    EXPECT_TRUE(detector->hasRunningCall());
    EXPECT_EQ(detector->descriptionOfRunningCalls(),
              QStringLiteral("Zoom call (1m), Google Meet call: Standup (1m), Example call (1m)"));

    advance(60000);
    sample(&activity);
    EXPECT_EQ(detector->descriptionOfRunningCalls(),
              QStringLiteral("Zoom call (2m), Google Meet call: Standup (2m), Example call (2m)"));
}

TEST_F(CallDetectorTest, SwitchedOffDetectionKeepsTheTableUntilItIsOnAgain)
{
    hold({zoom()});
    sample();
    preferences().setBool(false, QStringLiteral("RunningCallDetector_pmAssertionBasedCallDetectionEnabled"));
    hold({});
    advance(10000);
    sample();
    EXPECT_TRUE(detector->hasRunningCall());
    preferences().setBool(true, QStringLiteral("RunningCallDetector_pmAssertionBasedCallDetectionEnabled"));
    sample();
    EXPECT_FALSE(detector->hasRunningCall());
}

TEST_F(CallDetectorTest, SavedEditorEntriesAreWrittenWithTheirEvent)
{
    CallProperties call;
    call.startedAt = clock.now();
    call.lastSeen = clock.now().addSecs(300);
    call.metadata.serviceName = QStringLiteral("Zoom");
    ZelmorUI::TaskActivityDescriptor descriptor;
    descriptor.startDate = ZelmorDatabase::referenceSecondsFromDateTime(call.startedAt);
    descriptor.endDate = descriptor.startDate + 10; // stretched to the shortest entry
    descriptor.title = QStringLiteral("Zoom call");
    RunningCallDetector::createTask(descriptor, wrapper, QStringLiteral("us.zoom.xos"), call);
    wrapper->db()->waitForAsynchronousMutations();

    const auto saved = entries();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].endDate, descriptor.startDate + ZelmorUI::kMinimumTaskActivityDuration);
    const auto events = eventsNamed(QStringLiteral("RunningCallDetector.createTask.saved"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].attributes.value(QStringLiteral("bundleIdentifier")), QStringLiteral("us.zoom.xos"));
    EXPECT_EQ(events[0].attributes.value(QStringLiteral("effectiveServiceName")), QStringLiteral("Zoom"));
    EXPECT_EQ(events[0].attributes.value(QStringLiteral("duration")).toDouble(), 300.0);
}

// The detector over what a Linux desktop's sound server and logind report.
TEST_F(CallDetectorTest, OnLinuxOnlyAProcessRecordingAnInputDeviceIsInACall)
{
    using platform::power::AudioStream;
    using platform::power::Inhibitor;
    using platform::power::LinuxBackend;
    const auto stream = [](qint32 pid, AudioStream::Direction direction, bool fromMonitor = false) {
        AudioStream s;
        s.direction = direction;
        s.index = quint32(pid * 2 + int(direction));
        s.processIdentifier = pid;
        s.name = QStringLiteral("stream");
        s.fromMonitor = fromMonitor;
        return s;
    };
    const qint32 player = fakePid(3), recorder = fakePid(4), talk = fakePid(5);
    Inhibitor idle;
    idle.what = QStringLiteral("idle");
    idle.mode = QStringLiteral("block");
    idle.who = QStringLiteral("player");
    idle.userIdentifier = getuid();
    idle.processIdentifier = player;
    const LinuxBackend::Records records{QList<AudioStream>{
                                            stream(player, AudioStream::Direction::playback),
                                            // A screen recorder taking what the speakers play.
                                            stream(recorder, AudioStream::Direction::capture, true),
                                            stream(recorder, AudioStream::Direction::playback),
                                            stream(talk, AudioStream::Direction::capture),
                                            stream(talk, AudioStream::Direction::playback),
                                        },
                                        QList<Inhibitor>{idle}};
    platform::power::setBackend(std::make_shared<LinuxBackend>([records] { return records; }));
    QList<platform::workspace::RunningApplicationHandle> applications;
    for (const auto& [pid, identifier] :
         {std::pair{player, "org.example.Player"}, std::pair{recorder, "org.example.Recorder"},
          std::pair{talk, "org.example.Talk"}}) {
        platform::workspace::RunningApplication application;
        application.processIdentifier = pid;
        application.bundleIdentifier = QString::fromLatin1(identifier);
        application.localizedName = QString::fromLatin1(identifier).section(QLatin1Char('.'), -1);
        applications.append(platform::workspace::makeRunningApplication(application));
    }
    workspace->setRunningApplications(applications);

    sample();
    const auto calls = detector->runningCallsByBundleIdentifier();
    EXPECT_EQ(calls.keys(), QList<QString>{QStringLiteral("org.example.Talk")});
}

// As in the tracker: samples on the loop's thread, the permission answer on the
// main thread. Run under ThreadSanitizer this shows that the two share nothing
// unguarded.
TEST_F(CallDetectorTest, TheCallEndOnTheLoopsThreadAndThePermissionAnswerOnTheMainThread)
{
    preferences().setInt(qint64(Mode::notification), QStringLiteral("callNotificationMode"));
    const auto onLoopThread = [&](const std::function<void()>& step) {
        std::thread loop(step);
        loop.join();
    };
    hold({example()});
    onLoopThread([&] { sample(); });
    advance(90000);
    onLoopThread([&] { sample(); });
    hold({});
    advance(2300);
    onLoopThread([&] { sample(); }); // the call ends; permission is asked on the main thread

    // The event went out before the answer came: it carries the label of that moment.
    const auto ended =
        eventsNamed(QStringLiteral("RunningCallDetector.callEndDetected.forUnknownApplication"));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].attributes.value(QStringLiteral("actionTaken")), QStringLiteral("tooShort"));
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return notifications->deliveries().size() == 1; }));
}
