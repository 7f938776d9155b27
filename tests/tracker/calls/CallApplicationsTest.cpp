#include "components/legacy/HelperPreferences.h"
#include "tracker/calls/RunningCallDetector.h"

#include <gtest/gtest.h>

// The tables are built once per process; every test runs in its own process, so
// a test that changes a setting does so before the first use.

namespace {

ZelmorLegacy::HelperPreferences& preferences()
{
    return ZelmorLegacy::HelperPreferences::sharedInstance();
}

std::optional<QString> serviceName(const QString& key)
{
    for (const auto& [rowKey, name] : RunningCallDetector::serviceNamesByBundleIdentifier()) {
        if (rowKey == key) return name;
    }
    return std::nullopt;
}

} // namespace

TEST(CallApplications, IgnoreSetHoldsTheLiteralAndGeneratedIdentifiersExactly)
{
    const QSet<QString>& ignored = RunningCallDetector::appsWithCallTrackingDisabled();
    struct Case {
        const char* identifier;
        bool ignored;
    };
    const Case cases[] = {
        {"com.apple.Music", true},
        {"COM.APPLE.MUSIC", false},
        {"com.apple.music", false},
        {"com.native-instruments.Maschine 2", true},
        {"WSG985FR47.net.telestream.screenflowhelper", true},
        {"com.vpltd.FlatOut2as", true},
        {"com.apple.Spotlight", true},
        {"com.apple.Spotlight.helper", false},
        {"com.ikmultimedia.AmpliTube4", true},
        {"com.ikmultimedia.AmpliTube8", true},
        {"com.ikmultimedia.AmpliTube3", false},
        {"com.ikmultimedia.AmpliTube9", false},
        {"net.telestream.screenflow9", true},
        {"net.telestream.screenflow15", true},
        {"net.telestream.screenflow16", false},
        {"com.adobe.PremierePro.10", true},
        {"com.adobe.PremierePro.30", true},
        {"com.adobe.PremierePro.9", false},
        {"com.adobe.PremierePro.31", false},
        {"com.adobe.PremierePro.010", false},
        {"com.adobe.PremiereProBeta.22", true},
        {"com.adobe.ame.application.30", true},
        {"com.techsmith.camtasia2018", true},
        {"com.techsmith.camtasia2030", true},
        {"com.techsmith.camtasia2031", false},
        {"com.techsmith.snagit.capturehelper2024", true},
        {"com.makemusic.Finale20", true},
        {"com.makemusic.Finale31", false},
        {"TeamViewer", false},
        {"FaceTime", false},
        // Linux desktop, Flatpak and Snap ids.
        {"com.obsproject.Studio", true},
        {"obs-studio_obs-studio", true},
        {"org.audacityteam.Audacity", true},
        {"org.videolan.VLC", true},
        {"com.spotify.Client", true},
        {"org.kde.kdenlive", true},
        {"us.zoom.Zoom", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ignored.contains(QString::fromUtf8(c.identifier)), c.ignored) << c.identifier;
    // 100 literal macOS identifiers, 112 generated ones and 42 Linux ones, none twice.
    EXPECT_EQ(ignored.size(), 254);
}

TEST(CallApplications, IgnoreSetTakesTheUsersListOfTexts)
{
    preferences().setObject(QVariantList{QStringLiteral("TeamViewer"), QStringLiteral("FaceTime"),
                                         QStringLiteral("org.example.Recorder")},
                            QStringLiteral("RunningCallDetector_appsWithCallTrackingDisabled"));
    const QSet<QString>& ignored = RunningCallDetector::appsWithCallTrackingDisabled();
    EXPECT_TRUE(ignored.contains(QStringLiteral("TeamViewer")));
    EXPECT_TRUE(ignored.contains(QStringLiteral("FaceTime")));
    EXPECT_TRUE(ignored.contains(QStringLiteral("org.example.Recorder")));
    EXPECT_TRUE(ignored.contains(QStringLiteral("com.apple.Music")));
    EXPECT_EQ(ignored.size(), 257);
}

TEST(CallApplications, IgnoreSetSkipsAListThatIsNotAllTexts)
{
    preferences().setObject(QVariantList{QStringLiteral("org.example.Recorder"), qint64(3)},
                            QStringLiteral("RunningCallDetector_appsWithCallTrackingDisabled"));
    EXPECT_FALSE(
        RunningCallDetector::appsWithCallTrackingDisabled().contains(QStringLiteral("org.example.Recorder")));
    EXPECT_EQ(RunningCallDetector::appsWithCallTrackingDisabled().size(), 254);
}

TEST(CallApplications, ServiceTableHasTheKnownApplicationsInOrder)
{
    const auto& table = RunningCallDetector::serviceNamesByBundleIdentifier();
    ASSERT_EQ(table.size(), 37);
    EXPECT_EQ(table.first(), std::pair(QStringLiteral("us.zoom.xos"), QStringLiteral("Zoom")));
    EXPECT_EQ(table.at(19), std::pair(QStringLiteral("com.tencent.xinWeChat"), QStringLiteral("WeChat")));
    EXPECT_EQ(table.last(), std::pair(QStringLiteral("jitsi-meet"), QStringLiteral("Jitsi Meet")));
    EXPECT_EQ(serviceName(QStringLiteral("Jabber")), QStringLiteral("Jabber"));
    EXPECT_EQ(serviceName(QStringLiteral("jabber")), QStringLiteral("Jabber"));
    EXPECT_EQ(serviceName(QStringLiteral("Cisco-Systems.Spark")), QStringLiteral("Cisco Webex"));
    EXPECT_EQ(serviceName(QStringLiteral("com.microsoft.teams.helper")), QStringLiteral("Teams"));
    EXPECT_EQ(serviceName(QStringLiteral("us.zoom.XOS")), std::nullopt);
    const struct {
        const char* identifier;
        const char* service;
    } linuxClients[] = {
        {"us.zoom.Zoom", "Zoom"},
        {"Zoom", "Zoom"},
        {"teams-for-linux", "Teams"},
        {"skypeforlinux", "Skype"},
        {"com.slack.Slack", "Slack"},
        {"com.discordapp.Discord", "Discord"},
        {"org.telegram.desktop", "Telegram"},
        {"im.riot.Riot", "Element"},
        {"org.jitsi.jitsi-meet", "Jitsi Meet"},
    };
    for (const auto& row : linuxClients)
        EXPECT_EQ(serviceName(QString::fromUtf8(row.identifier)), QString::fromUtf8(row.service))
            << row.identifier;
}

TEST(CallApplications, ExtraEntriesAddReplaceOrAreSkipped)
{
    preferences().setObject(
        QVariantList{QStringLiteral("org.example.Meet:Example Meet"),
                     QStringLiteral("us.zoom.xos:Zoom Workplace"),
                     QStringLiteral("org.example.two:colons:here"), QStringLiteral("org.example.nocolon"),
                     QStringLiteral("org.example.empty:"), QStringLiteral(" org.example.spaced : Spaced ")},
        QStringLiteral("RunningCallDetector_extraAppsForCallTracking"));
    const auto& table = RunningCallDetector::serviceNamesByBundleIdentifier();
    EXPECT_EQ(table.size(), 40);
    // A replaced row keeps its place.
    EXPECT_EQ(table.first(), std::pair(QStringLiteral("us.zoom.xos"), QStringLiteral("Zoom Workplace")));
    EXPECT_EQ(serviceName(QStringLiteral("org.example.Meet")), QStringLiteral("Example Meet"));
    EXPECT_EQ(serviceName(QStringLiteral("org.example.empty")), QString());
    EXPECT_EQ(serviceName(QStringLiteral(" org.example.spaced ")), QStringLiteral(" Spaced "));
    EXPECT_EQ(serviceName(QStringLiteral("org.example.two")), std::nullopt);
    EXPECT_EQ(serviceName(QStringLiteral("org.example.nocolon")), std::nullopt);
}

TEST(CallApplications, ExtraEntriesOfAnotherTypeAddNothing)
{
    preferences().setObject(QStringLiteral("org.example.Meet:Example"),
                            QStringLiteral("RunningCallDetector_extraAppsForCallTracking"));
    EXPECT_EQ(RunningCallDetector::serviceNamesByBundleIdentifier().size(), 37);
}

TEST(CallApplications, DefaultsOfThresholdAndSwitches)
{
    EXPECT_DOUBLE_EQ(RunningCallDetector::thresholdForConsideringACallToBeOver(), 2.2);
    EXPECT_FALSE(RunningCallDetector::alwaysRequiresSeparateAudioAssertions());
    EXPECT_TRUE(RunningCallDetector::requiresSeparateAudioAssertionsIfServiceNameUnknown());
    EXPECT_EQ(RunningCallDetector::doNotAskAgainActionIdentifier(), QStringLiteral("doNotAskAgain"));
    EXPECT_EQ(RunningCallDetector::callPropertiesUserInfoKey(), QStringLiteral("callProperties"));
}

TEST(CallApplications, StoredThresholdAndSwitchesAreReadOnce)
{
    preferences().setInt(5, QStringLiteral("RunningCallDetector_thresholdForConsideringACallToBeOver"));
    preferences().setBool(
        true, QStringLiteral("RunningCallDetector_callDetectionAlwaysRequiresSeparateAudioAssertions"));
    preferences().setBool(
        false, QStringLiteral(
                   "RunningCallDetector_callDetectionRequiresSeparateAudioAssertionsIfServiceNameUnknown"));
    EXPECT_DOUBLE_EQ(RunningCallDetector::thresholdForConsideringACallToBeOver(), 5.0);
    EXPECT_TRUE(RunningCallDetector::alwaysRequiresSeparateAudioAssertions());
    EXPECT_FALSE(RunningCallDetector::requiresSeparateAudioAssertionsIfServiceNameUnknown());

    // Later changes wait for the next start.
    preferences().setDouble(0.5, QStringLiteral("RunningCallDetector_thresholdForConsideringACallToBeOver"));
    preferences().setBool(
        false, QStringLiteral("RunningCallDetector_callDetectionAlwaysRequiresSeparateAudioAssertions"));
    EXPECT_DOUBLE_EQ(RunningCallDetector::thresholdForConsideringACallToBeOver(), 5.0);
    EXPECT_TRUE(RunningCallDetector::alwaysRequiresSeparateAudioAssertions());
}

TEST(CallApplications, WebBrowsersAreLowerCased)
{
    const QStringList& browsers = RunningCallDetector::webBrowserBundleIdentifiers();
    ASSERT_FALSE(browsers.isEmpty());
    for (const QString& identifier : browsers)
        EXPECT_EQ(identifier, identifier.toLower());
    EXPECT_TRUE(browsers.contains(QStringLiteral("org.chromium.chromium")));
    EXPECT_TRUE(browsers.contains(QStringLiteral("com.google.chrome")));
}

TEST(CallApplications, PlaySoundSettingIsReadOnEveryUse)
{
    EXPECT_FALSE(preferences().playSoundWhenMeetingDetected());
    preferences().setPlaySoundWhenMeetingDetected(true);
    EXPECT_TRUE(preferences().playSoundWhenMeetingDetected());
    EXPECT_EQ(preferences().getBool(QStringLiteral("RunningCallDetector_playSoundWhenMeetingDetected")),
              true);
    preferences().setPlaySoundWhenMeetingDetected(false);
    EXPECT_FALSE(preferences().playSoundWhenMeetingDetected());
    EXPECT_EQ(preferences().getBool(QStringLiteral("RunningCallDetector_playSoundWhenMeetingDetected")),
              false);
}
