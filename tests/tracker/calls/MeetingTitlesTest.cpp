#include "components/database/StringExtensions.h"
#include "components/legacy/HelperPreferences.h"
#include "platform/accessibility/InMemoryBackend.h"
#include "platform/accessibility/InMemoryFixture.h"
#include "platform/foundation/SystemInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/workspace/InMemoryWorkspaceBackend.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/calls/RunningCallDetector.h"

#include <gtest/gtest.h>

namespace {

class MeetingTitlesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend = platform::ax::InMemoryBackend::install();
        workspace = platform::workspace::InMemoryWorkspaceBackend::install();
        AXUIElement::resetProcessWideSettingsForTesting();
    }
    void TearDown() override
    {
        platform::ax::setBackend(nullptr);
        platform::SystemInfo::setOperatingSystemVersionOverride(std::nullopt);
        AXUIElement::resetProcessWideSettingsForTesting();
    }

    void load(const char* name)
    {
        QString error;
        auto loaded = platform::ax::InMemoryFixture::load(
            QString(QStringLiteral(ZELMOR_FIXTURES_DIR "/accessibility/calls/") + QLatin1String(name)),
            &error);
        ASSERT_TRUE(loaded) << error.toStdString();
        loaded->registerWith(*backend);
        fixture = *loaded;
    }

    // Registers the fixture's applications of these process ids with the workspace, in this order.
    void run(std::initializer_list<pid_t> pids)
    {
        QList<platform::workspace::RunningApplicationHandle> applications;
        for (const pid_t pid : pids)
            applications.append(application(pid));
        workspace->setRunningApplications(applications);
    }

    platform::workspace::RunningApplicationHandle application(pid_t pid) const
    {
        for (const auto& app : fixture.applications()) {
            if (app.processIdentifier != pid) continue;
            platform::workspace::RunningApplication running;
            running.processIdentifier = pid;
            running.bundleIdentifier = app.bundleIdentifier;
            running.localizedName = app.localizedName;
            return platform::workspace::makeRunningApplication(running);
        }
        ADD_FAILURE() << "no application " << pid << " in the fixture";
        return nullptr;
    }

    // A sample of the application with these windows (by fixture id) and window title.
    std::unique_ptr<ZRActivity> sample(pid_t pid, std::initializer_list<const char*> windowIds,
                                       std::optional<QString> windowTitle)
    {
        auto activity = std::make_unique<ZRActivity>(application(pid));
        auto details = std::make_shared<ZRActivityDetails>();
        details->setWindowTitle(std::move(windowTitle));
        activity->setDetails(details);
        QList<platform::ax::Element> windows;
        for (const char* id : windowIds)
            windows.append(backend->element(fixture.node(QString::fromUtf8(id))));
        activity->setAccessibilityWindows(windows);
        return activity;
    }

    static void setMaxRecursionLevel(qint64 level)
    {
        ZelmorLegacy::HelperPreferences::sharedInstance().setInt(
            level, QStringLiteral("AXUIElement_maxRecursionLevel"));
        AXUIElement::resetProcessWideSettingsForTesting();
    }

    std::shared_ptr<platform::ax::InMemoryBackend> backend;
    std::shared_ptr<platform::workspace::InMemoryWorkspaceBackend> workspace;
    platform::ax::InMemoryFixture fixture;
};

const QString teams = QStringLiteral("com.microsoft.teams");
const QString weeklyTitle = QStringLiteral("Weekly planning | Microsoft Teams");

} // namespace

TEST_F(MeetingTitlesTest, ClassicTeamsCallWindows)
{
    load("teams-classic.json");
    struct Case {
        std::initializer_list<const char*> windows;
        std::optional<QString> windowTitle;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {{"call"}, weeklyTitle, QStringLiteral("Weekly planning")},
        {{"timer"}, QStringLiteral("Standup"), QStringLiteral("Standup")},
        // The controls of any window decide; the title is the sample's.
        {{"noControls", "timer"}, QStringLiteral("Chat | Microsoft Teams"), QStringLiteral("Chat")},
        {{"noControls"}, weeklyTitle, std::nullopt},
        {{"firstGroupOther"}, weeklyTitle, std::nullopt},
        {{"noWebArea"}, weeklyTitle, std::nullopt},
        {{}, weeklyTitle, std::nullopt},
        {{"call"}, std::nullopt, std::nullopt},
        {{"call"}, QStringLiteral(" | Microsoft Teams"), std::nullopt},
        {{"call"}, QStringLiteral("A | Microsoft Teams | B | Microsoft Teams"), QStringLiteral("A | B")},
        {{"call"},
         QStringLiteral("Planning  |  Microsoft Teams"),
         QStringLiteral("Planning  |  Microsoft Teams")},
    };
    for (const Case& c : cases) {
        const auto activity = sample(4200, c.windows, c.windowTitle);
        EXPECT_EQ(RunningCallDetector::microsoftTeamsMeetingTitle(activity.get()), c.expected)
            << c.windowTitle.value_or(QStringLiteral("(none)")).toStdString();
        EXPECT_EQ(RunningCallDetector::meetingTitle(teams, activity.get()), c.expected);
    }
}

TEST_F(MeetingTitlesTest, ClassicTeamsToolbarSearchFollowsTheDepthLimit)
{
    load("teams-classic.json");
    // The "timer" toolbar lies three levels below the call window's body, "call"'s two.
    struct Case {
        qint64 limit;
        bool timerFound;
        bool callFound;
    };
    const Case cases[] = {{10, true, true},  {3, true, true},   {2, false, true},
                          {1, false, false}, {0, false, false}, {-1, false, false}};
    for (const Case& c : cases) {
        setMaxRecursionLevel(c.limit);
        const auto timer = sample(4200, {"timer"}, QStringLiteral("Standup"));
        const auto call = sample(4200, {"call"}, weeklyTitle);
        EXPECT_EQ(RunningCallDetector::microsoftTeamsMeetingTitle(timer.get()).has_value(), c.timerFound)
            << c.limit;
        EXPECT_EQ(RunningCallDetector::microsoftTeamsMeetingTitle(call.get()).has_value(), c.callFound)
            << c.limit;
    }
}

TEST_F(MeetingTitlesTest, ClassicTeamsSwitchesOnEnhancedAccessibility)
{
    load("teams-classic.json");
    ZelmorLegacy::HelperPreferences::sharedInstance().setAdvancedAccessibilityTrackingEnabled(true);
    int hints = 0;
    AXUIElement::setAdvancedAccessibilityHintHandler([&hints] { ++hints; });
    const auto activity = sample(4200, {"noControls"}, weeklyTitle);
    EXPECT_EQ(RunningCallDetector::microsoftTeamsMeetingTitle(activity.get()), std::nullopt);
    EXPECT_EQ(hints, 1) << "enhanced accessibility was switched on";
    AXUIElement::setAdvancedAccessibilityHintHandler(nullptr);
}

TEST_F(MeetingTitlesTest, NewTeamsCallWindows)
{
    load("teams-new.json");
    ZelmorLegacy::HelperPreferences::sharedInstance().setAdvancedAccessibilityTrackingEnabled(true);
    struct Case {
        std::initializer_list<const char*> windows;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {{"call"}, QStringLiteral("Design review")},
        {{"emptyContent", "call"}, QStringLiteral("Design review")},
        // A timer that is a direct child of the toolbar is not the call's.
        {{"directTimer"}, std::nullopt},
        // Only the first browser view is looked into.
        {{"secondBrowserView"}, std::nullopt},
        {{"emptyContent"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto activity = sample(4300, c.windows, QStringLiteral("Design review | Microsoft Teams"));
        EXPECT_EQ(RunningCallDetector::meetingTitle(QStringLiteral("com.microsoft.teams2"), activity.get()),
                  c.expected);
    }
    // Enhanced accessibility is the classic application's only.
    EXPECT_TRUE(platform::UserDefaults::suite(QStringLiteral("com.microsoft.teams2"))
                    ->dictionaryRepresentation()
                    .isEmpty());
}

TEST_F(MeetingTitlesTest, TeamsTitlesNeedTeamsToBeTheSamplesApplication)
{
    load("teams-classic.json");
    // Teams holds the call, but the sample is of another application.
    platform::workspace::RunningApplication editor;
    editor.processIdentifier = 4999;
    editor.bundleIdentifier = QStringLiteral("org.example.Editor");
    ZRActivity other(platform::workspace::makeRunningApplication(editor));
    other.setAccessibilityWindows(
        QList<platform::ax::Element>{backend->element(fixture.node(QStringLiteral("call")))});
    auto details = std::make_shared<ZRActivityDetails>();
    details->setWindowTitle(weeklyTitle);
    other.setDetails(details);
    EXPECT_EQ(RunningCallDetector::meetingTitle(teams, &other), std::nullopt);
    EXPECT_EQ(RunningCallDetector::meetingTitle(QStringLiteral("com.microsoft.teams.helper"), &other),
              std::nullopt);
    EXPECT_EQ(RunningCallDetector::meetingTitle(teams, nullptr), std::nullopt);

    // A sample without accessibility windows.
    ZRActivity bare(application(4200));
    bare.setDetails(details);
    EXPECT_EQ(RunningCallDetector::meetingTitle(teams, &bare), std::nullopt);

    // An auxiliary Teams process is read through the sample of Teams itself.
    const auto activity = sample(4200, {"call"}, weeklyTitle);
    EXPECT_EQ(RunningCallDetector::meetingTitle(QStringLiteral("com.microsoft.teams.helper"), activity.get()),
              QStringLiteral("Weekly planning"));
}

TEST_F(MeetingTitlesTest, SlackHuddleWindows)
{
    load("slack.json");
    const QString slack = QStringLiteral("com.tinyspeck.slackmacgap");
    struct Case {
        std::initializer_list<pid_t> running;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {{4400}, QStringLiteral("design")},
        {{4401}, std::nullopt},
        {{4402}, QStringLiteral("random")},
        {{4401, 4402, 4400}, QStringLiteral("random")},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        run(c.running);
        // Whatever the sample shows.
        EXPECT_EQ(RunningCallDetector::meetingTitle(slack, nullptr), c.expected);
        EXPECT_EQ(
            RunningCallDetector::meetingTitle(QStringLiteral("com.tinyspeck.slackmacgap.helper"), nullptr),
            c.expected);
    }

    // Slack is tested before Teams.
    run({4400});
    EXPECT_EQ(RunningCallDetector::meetingTitle(
                  QStringLiteral("com.tinyspeck.slackmacgap.com.microsoft.teams"), nullptr),
              QStringLiteral("design"));
    EXPECT_EQ(RunningCallDetector::meetingTitle(QStringLiteral("us.zoom.xos"), nullptr), std::nullopt);
    // Slack's Linux packages are the same reader.
    for (const char* linuxSlack : {"slack", "com.slack.Slack", "slack_slack"})
        EXPECT_EQ(RunningCallDetector::meetingTitle(QString::fromUtf8(linuxSlack), nullptr),
                  QStringLiteral("design"))
            << linuxSlack;
}

TEST_F(MeetingTitlesTest, SkypeConversationOfTheSample)
{
    const QString skype = QStringLiteral("com.skype.skype");
    auto activityOf = [](const char* bundleIdentifier, std::optional<QStringList> pathComponents) {
        platform::workspace::RunningApplication app;
        app.processIdentifier = 4700;
        app.bundleIdentifier = QString::fromUtf8(bundleIdentifier);
        auto activity = std::make_unique<ZRActivity>(platform::workspace::makeRunningApplication(app));
        auto details = std::make_shared<ZRActivityDetails>();
        details->setPathComponents(std::move(pathComponents));
        activity->setDetails(details);
        return activity;
    };
    const QString delimiter = ZelmorDatabase::visualPathComponentDelimiter();
    EXPECT_EQ(RunningCallDetector::meetingTitle(
                  skype, activityOf("com.skype.skype", QStringList{QStringLiteral("Alice")}).get()),
              QStringLiteral("Alice"));
    EXPECT_EQ(
        RunningCallDetector::meetingTitle(
            skype, activityOf("com.skype.skype", QStringList{QStringLiteral("Work"), QStringLiteral("Alice")})
                       .get()),
        QString(QStringLiteral("Work") + delimiter + QStringLiteral("Alice")));
    EXPECT_EQ(RunningCallDetector::meetingTitle(skype, activityOf("com.skype.skype", QStringList()).get()),
              QString());
    EXPECT_EQ(RunningCallDetector::meetingTitle(skype, activityOf("com.skype.skype", std::nullopt).get()),
              std::nullopt);
    EXPECT_EQ(RunningCallDetector::meetingTitle(
                  skype, activityOf("org.example.Editor", QStringList{QStringLiteral("Alice")}).get()),
              std::nullopt);
    EXPECT_EQ(RunningCallDetector::meetingTitle(skype, nullptr), std::nullopt);
    for (const char* linuxSkype : {"skypeforlinux", "com.skype.Client", "skype_skypeforlinux"})
        EXPECT_EQ(RunningCallDetector::meetingTitle(
                      QString::fromUtf8(linuxSkype),
                      activityOf(linuxSkype, QStringList{QStringLiteral("Bob")}).get()),
                  QStringLiteral("Bob"))
            << linuxSkype;
}

TEST_F(MeetingTitlesTest, FaceTimeWindowTitles)
{
    load("facetime.json");
    struct Case {
        std::initializer_list<pid_t> running;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {{4500}, QStringLiteral("Call with Alice")},
        {{4501}, std::nullopt},
        // Two adjacent blanks make an empty word, which counts.
        {{4502}, QStringLiteral("Alice  Smith")},
        {{4501, 4500}, QStringLiteral("Call with Alice")},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        run(c.running);
        EXPECT_EQ(RunningCallDetector::faceTimeMeetingTitle(), c.expected);
    }
}

TEST_F(MeetingTitlesTest, FaceTimeCallBanner)
{
    load("facetime.json");
    platform::SystemInfo::setOperatingSystemVersionOverride(platform::SystemInfo::Version{14, 0, 0});
    struct Case {
        pid_t pid;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {4600, QStringLiteral("Alice Smith")},
        {4601, std::nullopt}, // no FaceTime button
        {4602, std::nullopt}, // no text begins with a running time
        {4603, std::nullopt}, // the older window layout
        {4604, QStringLiteral("Dave")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunningCallDetector::faceTimeCallBannerTitle(*application(c.pid)), c.expected) << c.pid;

    // The scroll area is searched within the depth limit.
    setMaxRecursionLevel(1);
    EXPECT_EQ(RunningCallDetector::faceTimeCallBannerTitle(*application(4600)), std::nullopt);
    EXPECT_EQ(RunningCallDetector::faceTimeCallBannerTitle(*application(4604)), QStringLiteral("Dave"));
    setMaxRecursionLevel(-1);
    EXPECT_EQ(RunningCallDetector::faceTimeCallBannerTitle(*application(4604)), std::nullopt);
}

TEST_F(MeetingTitlesTest, FaceTimeWindowBeforeTheBanner)
{
    load("facetime.json");
    platform::SystemInfo::setOperatingSystemVersionOverride(platform::SystemInfo::Version{10, 15, 7});
    EXPECT_EQ(RunningCallDetector::faceTimeCallBannerTitle(*application(4603)), QStringLiteral("Carol"));
    EXPECT_EQ(RunningCallDetector::faceTimeCallBannerTitle(*application(4600)), std::nullopt);
}

TEST(MeetingTitleExpressions, RunningTimesAndHuddleTitles)
{
    const auto& duration = RunningCallDetector::callDurationExpression();
    ASSERT_TRUE(duration.has_value());
    struct Case {
        const char* text;
        bool matches;
    };
    const Case durations[] = {
        {"0:07", true},       {"12:34", true},           {"1:02:03", true},
        {"0:07 Video", true}, {"0:07\u00a0Video", true}, {"0:7", false},
        {"7", false},         {"Video 0:07", false},     {"0:07Video", false},
        {"0:07 ", false},
    };
    for (const Case& c : durations)
        EXPECT_EQ(duration->match(QString::fromUtf8(c.text)).hasMatch(), c.matches) << c.text;

    const auto& huddle = RunningCallDetector::meetingWindowTitleExpression();
    ASSERT_TRUE(huddle.has_value());
    struct TitleCase {
        const char* title;
        std::optional<QString> channel;
    };
    const TitleCase titles[] = {
        {"Huddle | design | 12:34", QStringLiteral("design")},
        {"A | B | Huddle | design | 1:02:03", QStringLiteral("design")},
        {"Huddle | design | 2:03", std::nullopt},
        {"Huddle | design", std::nullopt},
        {"design | 12:34", std::nullopt},
    };
    for (const TitleCase& c : titles) {
        const auto match = huddle->match(QString::fromUtf8(c.title));
        EXPECT_EQ(match.hasMatch() ? std::optional(match.captured(1)) : std::nullopt, c.channel) << c.title;
    }
}
