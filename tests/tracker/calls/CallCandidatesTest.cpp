#include "CallDetectorTestSupport.h"

using Candidate = RunningCallDetector::ApplicationAndMetadata;
using Application = PowerManagementAssertions::PIDAndRunningApplication;

namespace {

// A process with input and output, mapped to an application as the reader would.
Application application(const QString& bundleIdentifier, std::optional<QString> name, bool separate = false)
{
    Application app(fakePid(90), {});
    app.bundleIdentifier = bundleIdentifier;
    app.applicationName = std::move(name);
    app.audioInAndOutAssertionsHaveBeenRecordedSeparately = separate;
    return app;
}

std::unique_ptr<ZRActivity> page(const std::optional<QString>& url, const std::optional<QString>& title)
{
    auto activity = std::make_unique<ZRActivity>(
        platform::workspace::makeRunningApplication(platform::workspace::RunningApplication{}));
    activity->details()->setDocumentPath(url);
    activity->details()->setWindowTitle(title);
    return activity;
}

PowerManagementAssertions::Assertion assertionOf(const QString& processName,
                                                 const QString& resource = QStringLiteral("audio-in"))
{
    PowerManagementAssertions::Assertion assertion;
    assertion.pid = fakePid(80);
    assertion.processName = processName;
    assertion.resourcesUsed = QSet<QString>{resource};
    return assertion;
}

QStringList keys(const QList<Candidate>& candidates)
{
    QStringList list;
    for (const auto& candidate : candidates)
        list << candidate.bundleIdentifier;
    return list;
}

} // namespace

TEST_F(CallDetectorTest, ApplicationsWithCallsByServiceIgnoreSetAndName)
{
    const QSet<QString>& ignored = RunningCallDetector::appsWithCallTrackingDisabled();
    const QList<Application> applications{
        application(QStringLiteral("us.zoom.xos"), QStringLiteral("zoom.us")),
        // A known key contained in a longer identifier.
        application(QStringLiteral("com.microsoft.teams2"), QStringLiteral("Microsoft Teams"), true),
        // Ignored even though a known key would match.
        application(QStringLiteral("com.spotify.client"), QStringLiteral("Spotify")),
        application(QStringLiteral("org.example.Talk"), QStringLiteral("Example")),
        // Unknown and nameless: no candidate.
        application(QStringLiteral("org.example.Nameless"), std::nullopt),
    };
    const auto candidates = RunningCallDetector::applicationsWithCalls(applications, ignored, true, nullptr);
    ASSERT_EQ(keys(candidates),
              (QStringList{QStringLiteral("us.zoom.xos"), QStringLiteral("com.microsoft.teams2"),
                           QStringLiteral("org.example.Talk")}));
    EXPECT_EQ(candidates[0].metadata, (RunningCallDetector::CallMetadata{
                                          QStringLiteral("Zoom"), QStringLiteral("zoom.us"), {}, false}));
    EXPECT_EQ(candidates[1].metadata.serviceName, QStringLiteral("Teams"));
    EXPECT_TRUE(candidates[1].metadata.audioInAndOutAssertionsHaveBeenRecordedSeparately);
    EXPECT_EQ(candidates[2].metadata.serviceName, std::nullopt);
    EXPECT_EQ(candidates[2].metadata.appName, QStringLiteral("Example"));

    // Unknown applications not allowed: only the known ones.
    EXPECT_EQ(keys(RunningCallDetector::applicationsWithCalls(applications, ignored, false, nullptr)),
              (QStringList{QStringLiteral("us.zoom.xos"), QStringLiteral("com.microsoft.teams2")}));
}

TEST_F(CallDetectorTest, TeamViewerOnceAndFaceTimeLastFromTheProcessNames)
{
    const QList<PowerManagementAssertions::Assertion> assertions{
        assertionOf(QStringLiteral("FaceTime")), assertionOf(QStringLiteral("TeamViewer_Desktop")),
        assertionOf(QStringLiteral("TeamViewer")), assertionOf(QStringLiteral("FaceTime Helper"))};
    const auto candidates = RunningCallDetector::callApplications(
        assertions, {application(QStringLiteral("us.zoom.xos"), QStringLiteral("zoom.us"))}, nullptr);
    ASSERT_EQ(keys(candidates), (QStringList{QStringLiteral("us.zoom.xos"), QStringLiteral("TeamViewer"),
                                             QStringLiteral("com.apple.FaceTime")}));
    EXPECT_EQ(candidates[1].metadata,
              (RunningCallDetector::CallMetadata{
                  QStringLiteral("TeamViewer"), QStringLiteral("TeamViewer"), {}, true}));
    // No FaceTime window or banner to read a title from.
    EXPECT_EQ(candidates[2].metadata, (RunningCallDetector::CallMetadata{
                                          QStringLiteral("FaceTime"), QStringLiteral("FaceTime"), {}, true}));
}

TEST_F(CallDetectorTest, TeamViewerAndFaceTimeCountOnlyWhileTheyRecord)
{
    for (const auto& other : {QStringLiteral("audio-out"), QStringLiteral("none")}) {
        PowerManagementAssertions::Assertion teamViewer = assertionOf(QStringLiteral("TeamViewer"), other);
        PowerManagementAssertions::Assertion faceTime = assertionOf(QStringLiteral("FaceTime"), other);
        teamViewer.pid = fakePid(81);
        faceTime.pid = fakePid(82);
        if (other == QLatin1String("none")) teamViewer.resourcesUsed = faceTime.resourcesUsed = std::nullopt;
        EXPECT_TRUE(RunningCallDetector::callApplications({teamViewer, faceTime}, {}, nullptr).isEmpty())
            << other.toStdString();
    }
}

TEST_F(CallDetectorTest, TeamViewerAndFaceTimeCanBeSwitchedOffThroughTheIgnoreList)
{
    // Read once per process, before the first use.
    preferences().setObject(QVariantList{QStringLiteral("TeamViewer"), QStringLiteral("FaceTime")},
                            QStringLiteral("RunningCallDetector_appsWithCallTrackingDisabled"));
    const auto candidates = RunningCallDetector::callApplications(
        {assertionOf(QStringLiteral("TeamViewer")), assertionOf(QStringLiteral("FaceTime"))}, {}, nullptr);
    EXPECT_TRUE(candidates.isEmpty());
}

TEST_F(CallDetectorTest, UnknownApplicationsCanBeSwitchedOff)
{
    preferences().setBool(false, QStringLiteral("RunningCallDetector_callDetectionEnabledForUnknownApps"));
    const auto candidates = RunningCallDetector::callApplications(
        {}, {application(QStringLiteral("org.example.Talk"), QStringLiteral("Example"), true)}, nullptr);
    EXPECT_TRUE(candidates.isEmpty());
}

TEST_F(CallDetectorTest, BrowserMeetingsFromTheFrontmostPage)
{
    const QString meet = QStringLiteral("https://meet.google.com/abc-defg-hij");
    const QString threeParts = QStringLiteral("Standup \u2013 Team \u2013 Extra");
    struct Case {
        const char* name;
        QString bundleIdentifier;
        std::optional<QString> appName;
        std::optional<QString> url;
        std::optional<QString> title;
        std::optional<QString> service; // none: no candidate
        std::optional<QString> meetingTitle;
    };
    const Case cases[] = {
        {"Chromium family keeps the first part", QStringLiteral("chromium"), QStringLiteral("Chromium"), meet,
         threeParts, QStringLiteral("Google Meet"), QStringLiteral("Standup")},
        {"Safari family keeps the later parts", QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"),
         meet, threeParts, QStringLiteral("Google Meet"), QStringLiteral("Team \u2013 Extra")},
        {"other browsers keep the title", QStringLiteral("firefox"), QStringLiteral("Firefox"), meet,
         threeParts, QStringLiteral("Google Meet"), threeParts},
        {"speaker mark and application name go", QStringLiteral("firefox"), QStringLiteral("Firefox"), meet,
         QString::fromUtf8("Meet \xe2\x80\x93 Planning \xF0\x9F\x94\x8A - Firefox"),
         QStringLiteral("Google Meet"), QStringLiteral("Planning")},
        {"Meet alone gives no title", QStringLiteral("firefox"), QStringLiteral("Firefox"), meet,
         QStringLiteral("Meet"), QStringLiteral("Google Meet"), std::nullopt},
        {"the part before a hyphen", QStringLiteral("firefox"), QStringLiteral("Firefox"), meet,
         QStringLiteral("Meet - Retro - abc-defg-hij"), QStringLiteral("Google Meet"),
         QStringLiteral("Retro")},
        {"no title", QStringLiteral("firefox"), QStringLiteral("Firefox"), meet, std::nullopt,
         QStringLiteral("Google Meet"), std::nullopt},
        {"Whereby room with a slash", QStringLiteral("firefox"), QStringLiteral("Firefox"),
         QStringLiteral("https://whereby.com/design-review"), QStringLiteral("/design-review Whereby"),
         QStringLiteral("Whereby"), QStringLiteral("design-review")},
        {"Whereby by its title alone", QStringLiteral("firefox"), QStringLiteral("Firefox"), std::nullopt,
         QStringLiteral("room42 - Whereby"), QStringLiteral("Whereby"), QStringLiteral("room42")},
        {"another page", QStringLiteral("firefox"), QStringLiteral("Firefox"),
         QStringLiteral("https://example.org/"), QStringLiteral("Example Domain"), std::nullopt,
         std::nullopt},
        {"not a browser", QStringLiteral("org.example.Talk"), QStringLiteral("Example"), meet, threeParts,
         std::nullopt, std::nullopt},
        {"empty identifier", QString(), QStringLiteral("Example"), meet, threeParts, std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto activity = page(c.url, c.title);
        const auto candidate = RunningCallDetector::browserCallApplication(
            application(c.bundleIdentifier, c.appName, true),
            RunningCallDetector::appsWithCallTrackingDisabled(), activity.get());
        ASSERT_EQ(candidate.has_value(), c.service.has_value());
        if (!candidate) continue;
        EXPECT_EQ(candidate->bundleIdentifier, c.bundleIdentifier);
        EXPECT_EQ(candidate->metadata.serviceName, c.service);
        EXPECT_EQ(candidate->metadata.appName, c.appName);
        EXPECT_EQ(candidate->metadata.meetingTitle, c.meetingTitle);
        EXPECT_TRUE(candidate->metadata.audioInAndOutAssertionsHaveBeenRecordedSeparately);
    }

    // Without an activity there is neither address nor title.
    EXPECT_FALSE(RunningCallDetector::browserCallApplication(
        application(QStringLiteral("firefox"), {}), RunningCallDetector::appsWithCallTrackingDisabled(),
        nullptr));
}
