#include "tracker/extractors/ExtractorIdentifiers.h"

namespace {

struct RawRow {
    const char* extractor;
    const char* identifier;
    const char* source;
};

// Sources: "macOS" is the bundle identifier of the application's macOS build;
// the Linux rows name the package that installs the desktop entry (a .desktop
// file is named after its id), Flathub for a Flatpak's application id, the
// Snap Store for a snap's desktop id (<snap>_<app>).
const RawRow rows[] = {
    {"FinalCutInfoExtractor", "com.apple.FinalCut", "macOS"},
    {"FinalCutInfoExtractor", "com.apple.FinalCutTrial", "macOS"},
    {"FinalCutInfoExtractor", "com.apple.FinalCutPro", "macOS"},
    {"FinalCutInfoExtractor", "com.apple.FinalCutPro10", "macOS"},

    {"FirefoxInfoExtractor", "org.mozilla.firefox", "macOS; also Flathub"},
    {"FirefoxInfoExtractor", "org.mozilla.firefoxdeveloperedition", "macOS"},
    {"FirefoxInfoExtractor", "org.mozilla.nightly", "macOS"},
    {"FirefoxInfoExtractor", "org.mozilla.librewolf", "macOS"},
    {"FirefoxInfoExtractor", "firefox", "Mozilla's .deb and .rpm, Ubuntu and Fedora: firefox.desktop"},
    {"FirefoxInfoExtractor", "firefox-esr", "Debian firefox-esr: firefox-esr.desktop"},
    {"FirefoxInfoExtractor", "firefox_firefox", "Snap Store firefox"},
    {"FirefoxInfoExtractor", "firefox-developer-edition", "Arch firefox-developer-edition"},
    {"FirefoxInfoExtractor", "firefox-nightly", "Mozilla's .deb firefox-nightly"},
    {"FirefoxInfoExtractor", "librewolf", "LibreWolf's .deb and .rpm: librewolf.desktop"},
    {"FirefoxInfoExtractor", "io.gitlab.librewolf-community", "Flathub"},

    {"SafariInfoExtractor", "com.apple.Safari", "macOS"},
    {"SafariInfoExtractor", "com.apple.SafariTechnologyPreview", "macOS"},

    {"MessagesInfoExtractor", "com.apple.iChat", "macOS"},
    {"MailWritingInfoExtractor", "com.apple.mail", "macOS"},
    {"NotesInfoExtractor", "com.apple.Notes", "macOS"},

    {"SkypeInfoExtractor", "com.skype.skype", "macOS"},
    {"SkypeInfoExtractor", "skypeforlinux", "Microsoft's .deb skypeforlinux"},
    {"SkypeInfoExtractor", "com.skype.Client", "Flathub"},
    {"SkypeInfoExtractor", "skype_skypeforlinux", "Snap Store skype"},

    {"SlackInfoExtractor", "com.tinyspeck.slackmacgap", "macOS"},
    {"SlackInfoExtractor", "slack", "Slack's .deb and .rpm: slack.desktop"},
    {"SlackInfoExtractor", "com.slack.Slack", "Flathub"},
    {"SlackInfoExtractor", "slack_slack", "Snap Store slack"},

    {"DiscordInfoExtractor", "com.hnc.Discord", "macOS"},
    {"DiscordInfoExtractor", "discord", "Discord's .deb: discord.desktop"},
    {"DiscordInfoExtractor", "com.discordapp.Discord", "Flathub"},
    {"DiscordInfoExtractor", "discord_discord", "Snap Store discord"},

    {"AmazonChimeInfoExtractor", "com.amazon.Amazon-Chime", "macOS"},

    {"WhatsAppInfoExtractor", "WhatsApp", "macOS"},
    {"WhatsAppInfoExtractor", "desktop.WhatsApp", "macOS"},
    {"WhatsAppInfoExtractor", "net.whatsapp.WhatsApp", "macOS"},

    {"SignalInfoExtractor", "org.whispersystems.signal-desktop", "macOS"},
    {"SignalInfoExtractor", "signal-desktop", "Signal's .deb: signal-desktop.desktop"},
    {"SignalInfoExtractor", "org.signal.Signal", "Flathub"},
    {"SignalInfoExtractor", "signal-desktop_signal-desktop", "Snap Store signal-desktop"},

    {"NotionInfoExtractor", "notion.id", "macOS"},
    {"NotionInfoExtractor", "notion-app", "notion-repackaged's .deb and .rpm: notion-app.desktop"},
    {"NotionInfoExtractor", "notion-app-electron", "Arch AUR notion-app-electron"},
    {"NotionInfoExtractor", "notion-snap-reborn_notion-snap-reborn", "Snap Store notion-snap-reborn"},

    {"MicrosoftTeamsInfoExtractor", "com.microsoft.teams", "macOS"},
    {"MicrosoftTeamsInfoExtractor", "com.microsoft.teams2", "macOS"},
    {"MicrosoftTeamsInfoExtractor", "teams", "Microsoft's former .deb teams"},
    {"MicrosoftTeamsInfoExtractor", "teams-for-linux", "teams-for-linux's .deb and .rpm"},
    {"MicrosoftTeamsInfoExtractor", "com.github.IsmaelMartinez.teams_for_linux", "Flathub"},
    {"MicrosoftTeamsInfoExtractor", "teams-for-linux_teams-for-linux", "Snap Store teams-for-linux"},

    {"NewOutlookInfoExtractor", "com.microsoft.Outlook", "macOS"},

    {"GitHubDesktopInfoExtractor", "com.github.GitHubClient", "macOS"},
    {"GitHubDesktopInfoExtractor", "github-desktop",
     "shiftkey/desktop's .deb and .rpm: github-desktop.desktop"},
    {"GitHubDesktopInfoExtractor", "io.github.shiftey.Desktop", "Flathub"},

    {"WebAreaTitleInfoExtractor", "com.canva.CanvaDesktop", "macOS"},
    {"WebAreaTitleInfoExtractor", "com.superhuman.electron", "macOS"},

    {"ChromeProfileInfoExtractor", "com.google.Chrome", "macOS; also Flathub"},
    {"ChromeProfileInfoExtractor", "com.google.Chrome.canary", "macOS"},
    {"ChromeProfileInfoExtractor", "com.google.Chrome.beta", "macOS"},
    {"ChromeProfileInfoExtractor", "com.google.Chrome.dev", "macOS"},
    {"ChromeProfileInfoExtractor", "org.chromium.Chromium", "macOS; also Flathub"},
    {"ChromeProfileInfoExtractor", "google-chrome", "Google's .deb and .rpm: google-chrome.desktop"},
    {"ChromeProfileInfoExtractor", "google-chrome-beta", "Google's .deb and .rpm"},
    {"ChromeProfileInfoExtractor", "google-chrome-unstable", "Google's .deb and .rpm"},
    {"ChromeProfileInfoExtractor", "chromium", "Debian chromium: chromium.desktop"},
    {"ChromeProfileInfoExtractor", "chromium-browser", "Fedora and older Ubuntu chromium-browser"},
    {"ChromeProfileInfoExtractor", "chromium_chromium", "Snap Store chromium"},
};

} // namespace

const QList<ExtractorIdentifiers::Row>& ExtractorIdentifiers::table()
{
    static const QList<Row> list = [] {
        QList<Row> result;
        for (const RawRow& row : rows)
            result.append({QString::fromUtf8(row.extractor), QString::fromUtf8(row.identifier),
                           QString::fromUtf8(row.source)});
        return result;
    }();
    return list;
}

QStringList ExtractorIdentifiers::of(QLatin1StringView extractor)
{
    QStringList identifiers;
    for (const Row& row : table()) {
        if (row.extractor == extractor) identifiers << row.identifier;
    }
    return identifiers;
}
