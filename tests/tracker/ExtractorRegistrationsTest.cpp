#include "tracker/ZRInfoExtractor.h"

#include "SamplerTestSupport.h"

#include "tracker/extractors/AmazonChimeInfoExtractor.h"
#include "tracker/extractors/ChromeProfileInfoExtractor.h"
#include "tracker/extractors/DiscordInfoExtractor.h"
#include "tracker/extractors/ExtractorIdentifiers.h"
#include "tracker/extractors/FinalCutInfoExtractor.h"
#include "tracker/extractors/FirefoxInfoExtractor.h"
#include "tracker/extractors/GitHubDesktopInfoExtractor.h"
#include "tracker/extractors/MailWritingInfoExtractor.h"
#include "tracker/extractors/MessagesInfoExtractor.h"
#include "tracker/extractors/MicrosoftTeamsInfoExtractor.h"
#include "tracker/extractors/NewOutlookInfoExtractor.h"
#include "tracker/extractors/NotesInfoExtractor.h"
#include "tracker/extractors/NotionInfoExtractor.h"
#include "tracker/extractors/SignalInfoExtractor.h"
#include "tracker/extractors/SkypeInfoExtractor.h"
#include "tracker/extractors/SlackInfoExtractor.h"
#include "tracker/extractors/WhatsAppInfoExtractor.h"

namespace {

using Extractor = ZRApplicationInfoExtractorClass;

class ExtractorRegistrationsTest : public SamplerTest {};

} // namespace

TEST_F(ExtractorRegistrationsTest, EveryIdentifierHasItsExtractor)
{
    const struct {
        const char* identifier;
        Extractor extractor;
    } cases[] = {
        {"com.apple.FinalCut", Extractor::of<FinalCutInfoExtractor>()},
        {"com.apple.FinalCutTrial", Extractor::of<FinalCutInfoExtractor>()},
        {"com.apple.FinalCutPro", Extractor::of<FinalCutInfoExtractor>()},
        {"com.apple.FinalCutPro10", Extractor::of<FinalCutInfoExtractor>()},
        {"com.apple.iChat", Extractor::of<MessagesInfoExtractor>()},
        {"com.apple.mail", Extractor::of<MailWritingInfoExtractor>()},
        {"com.apple.Notes", Extractor::of<NotesInfoExtractor>()},
        {"com.skype.skype", Extractor::of<SkypeInfoExtractor>()},
        {"com.tinyspeck.slackmacgap", Extractor::of<SlackInfoExtractor>()},
        {"com.hnc.Discord", Extractor::of<DiscordInfoExtractor>()},
        {"com.amazon.Amazon-Chime", Extractor::of<AmazonChimeInfoExtractor>()},
        {"WhatsApp", Extractor::of<WhatsAppInfoExtractor>()},
        {"desktop.WhatsApp", Extractor::of<WhatsAppInfoExtractor>()},
        {"net.whatsapp.WhatsApp", Extractor::of<WhatsAppInfoExtractor>()},
        {"org.whispersystems.signal-desktop", Extractor::of<SignalInfoExtractor>()},
        {"notion.id", Extractor::of<NotionInfoExtractor>()},
        {"com.microsoft.teams", Extractor::of<MicrosoftTeamsInfoExtractor>()},
        {"com.microsoft.teams2", Extractor::of<MicrosoftTeamsInfoExtractor>()},
        {"com.microsoft.Outlook", Extractor::of<NewOutlookInfoExtractor>()},
        {"com.github.GitHubClient", Extractor::of<GitHubDesktopInfoExtractor>()},
    };
    const auto& table = ZRInfoExtractor::registeredExtractors();
    ASSERT_TRUE(table);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(table->value(QString::fromUtf8(c.identifier)), c.extractor);
    }
    EXPECT_FALSE(table->contains(QStringLiteral("com.apple.notes")));
}

TEST_F(ExtractorRegistrationsTest, SampleOfARegisteredApplicationRunsItsExtractor)
{
    auto activity = activityWithWindows(
        application(4400, QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord")), {});
    activity->details()->setWindowTitle(QStringLiteral("#general | My Server - Discord"));
    ZRInfoExtractor::callInfoExtractorForActivity(*activity);
    EXPECT_EQ(activity->details()->pathComponents(),
              (QStringList{QStringLiteral("My Server"), QStringLiteral("#general")}));
    EXPECT_EQ(activity->details()->windowTitle(), std::nullopt);
}

TEST_F(ExtractorRegistrationsTest, LinuxDesktopFlatpakAndSnapIdsHaveTheirExtractor)
{
    const struct {
        const char* identifier;
        Extractor extractor;
    } cases[] = {
        {"slack", Extractor::of<SlackInfoExtractor>()},
        {"com.slack.Slack", Extractor::of<SlackInfoExtractor>()},
        {"slack_slack", Extractor::of<SlackInfoExtractor>()},
        {"discord", Extractor::of<DiscordInfoExtractor>()},
        {"com.discordapp.Discord", Extractor::of<DiscordInfoExtractor>()},
        {"signal-desktop", Extractor::of<SignalInfoExtractor>()},
        {"org.signal.Signal", Extractor::of<SignalInfoExtractor>()},
        {"skypeforlinux", Extractor::of<SkypeInfoExtractor>()},
        {"com.skype.Client", Extractor::of<SkypeInfoExtractor>()},
        {"teams-for-linux", Extractor::of<MicrosoftTeamsInfoExtractor>()},
        {"com.github.IsmaelMartinez.teams_for_linux", Extractor::of<MicrosoftTeamsInfoExtractor>()},
        {"github-desktop", Extractor::of<GitHubDesktopInfoExtractor>()},
        {"io.github.shiftey.Desktop", Extractor::of<GitHubDesktopInfoExtractor>()},
        {"notion-app", Extractor::of<NotionInfoExtractor>()},
        {"google-chrome", Extractor::of<ChromeProfileInfoExtractor>()},
        {"chromium", Extractor::of<ChromeProfileInfoExtractor>()},
        {"org.chromium.Chromium", Extractor::of<ChromeProfileInfoExtractor>()},
        {"com.google.Chrome", Extractor::of<ChromeProfileInfoExtractor>()},
        {"org.mozilla.firefox", Extractor::of<FirefoxInfoExtractor>()},
        {"firefox-esr", Extractor::of<FirefoxInfoExtractor>()},
        {"firefox_firefox", Extractor::of<FirefoxInfoExtractor>()},
        {"librewolf", Extractor::of<FirefoxInfoExtractor>()},
        {"io.gitlab.librewolf-community", Extractor::of<FirefoxInfoExtractor>()},
    };
    const auto& table = ZRInfoExtractor::registeredExtractors();
    ASSERT_TRUE(table);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(table->value(QString::fromUtf8(c.identifier)), c.extractor);
    }
    // Other browsers of the engine get no extractor of their own (their
    // address comes with the sampler's window document).
    EXPECT_FALSE(table->contains(QStringLiteral("brave-browser")));
    // Every row of the table names an extractor that registers it, with its source.
    for (const ExtractorIdentifiers::Row& row : ExtractorIdentifiers::table()) {
        SCOPED_TRACE(row.identifier.toStdString());
        EXPECT_TRUE(table->contains(row.identifier)) << row.extractor.toStdString();
        EXPECT_FALSE(row.source.isEmpty());
    }
}
