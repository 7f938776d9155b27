#include "tracker/SamplerApplicationLists.h"

namespace {

struct RawRow {
    const char* identifier;
    const char* source;
};

// "macOS": a bundle identifier of the macOS system or application; the Linux
// rows name the Debian package (or the project) that installs the desktop
// entry or the program.
const RawRow alwaysIgnoredBundleIdentifiers[] = {
    {"com.apple.loginwindow", "macOS"},
    {"com.apple.securityagent", "macOS"},
    {"com.apple.UnmountAssistantAgent", "macOS"},
    {"com.apple.UserNotificationCenter", "macOS"},
    {"com.apple.systemuiserver", "macOS"},
    {"com.apple.ScreenSaver.Engine", "macOS"},
    {"com.apple.coreservices.uiagent", "macOS"},
    {"com.apple.WebKit.PluginHost", "macOS"},
    {"com.apple.AutomatorRunner", "macOS"},
    {"com.apple.frameworks.diskimages.uiagent", "macOS"},
    {"com.apple.iCal.helper", "macOS"},
    {"com.apple.dock", "macOS"},
    {"com.apple.dashboard.client", "macOS"},
    {"com.apple.dock.syncclient", "macOS"},
    {"com.apple.dashboard.installer", "macOS"},
    {"com.apple.dashboard.widgetadvisory", "macOS"},
    {"com.apple.FontRegistryUIAgent", "macOS"},
    {"com.apple.eap8021x.eaptlstrust", "macOS"},
    {"com.apple.NetAuthAgent", "macOS"},
    {"com.apple.airport.helper", "macOS"},
    {"com.apple.FollowUpUI", "macOS"},
    {"com.apple.SecurityAgent", "macOS"},
    {"com.apple.locationmenu", "macOS"},
    // The password prompts of the desktop's keyring and authentication agents.
    {"gcr-prompter", "Debian gcr: gcr-prompter.desktop"},
    {"org.kde.polkit-kde-authentication-agent-1",
     "Debian polkit-kde-agent-1: org.kde.polkit-kde-authentication-agent-1.desktop"},
    {"org.kde.kwalletd5", "Debian libkf5wallet-bin: org.kde.kwalletd5.desktop"},
    {"org.kde.kwalletd6", "KDE Frameworks 6 kwallet: org.kde.kwalletd6.desktop"},
};

const RawRow alwaysIgnoredExecutables[] = {
    {"ccc_helper", "macOS"},
    // Screen lockers.
    {"xscreensaver", "Debian xscreensaver"},
    {"gnome-screensaver", "Debian gnome-screensaver"},
    {"gnome-screensaver-dialog", "Debian gnome-screensaver"},
    {"light-locker", "Debian light-locker"},
    {"xfce4-screensaver", "Debian xfce4-screensaver"},
    {"xfce4-screensaver-dialog", "Debian xfce4-screensaver"},
    {"mate-screensaver", "Debian mate-screensaver"},
    {"mate-screensaver-dialog", "Debian mate-screensaver"},
    {"cinnamon-screensaver", "Debian cinnamon-screensaver"},
    {"kscreenlocker_greet", "Debian kscreenlocker"},
    {"i3lock", "Debian i3lock"},
    {"swaylock", "Debian swaylock"},
    {"xsecurelock", "Debian xsecurelock"},
    {"slock", "Debian suckless-tools"},
    {"xtrlock", "Debian xtrlock"},
    {"xlock", "Debian xlockmore"},
    // Authentication agents of polkit.
    {"polkit-gnome-authentication-agent-1", "Debian policykit-1-gnome"},
    {"polkit-kde-authentication-agent-1", "Debian polkit-kde-agent-1"},
    {"polkit-mate-authentication-agent-1", "Debian mate-polkit"},
    {"lxpolkit", "Debian lxpolkit"},
    {"lxqt-policykit-agent", "Debian lxqt-policykit"},
    {"xfce-polkit", "xfce-polkit (Arch, Fedora)"},
    // Keyring and passphrase prompts.
    {"gcr-prompter", "Debian gcr"},
    {"pinentry-gnome3", "Debian pinentry-gnome3"},
    {"pinentry-gtk-2", "Debian pinentry-gtk2"},
    {"pinentry-qt", "Debian pinentry-qt"},
    {"ksshaskpass", "Debian ksshaskpass"},
    {"ssh-askpass", "Debian ssh-askpass"},
    {"kwalletd5", "Debian libkf5wallet-bin"},
    {"kwalletd6", "KDE Frameworks 6 kwallet"},
};

const RawRow noWindowTitleBundleIdentifiers[] = {
    // Our own tracker, also its desktop entry's id on Linux.
    {"info.vantorex.ZelmorHelper", "macOS; Linux: the tracker's desktop entry"},
    {"com.blizzard.Starcraft", "macOS"},
};

const RawRow noAccessibilityBundleIdentifiers[] = {
    {"com.mathworks.matlab", "macOS"},
    {"org.rstudio.RStudio", "macOS"},
    {"org.datavyu", "macOS"},
    {"com.serato.seratodj", "macOS"},
    {"com.moleskine.journey", "macOS"},
    {"com.codeux.apps.textual", "macOS"},
    {"matlab", "Debian matlab-support: matlab.desktop"},
    {"rstudio", "Posit's .deb and .rpm: rstudio.desktop"},
};

template <std::size_t N> QList<SamplerApplicationLists::Row> rowsOf(const RawRow (&raw)[N])
{
    QList<SamplerApplicationLists::Row> rows;
    for (const RawRow& row : raw)
        rows.append({QString::fromUtf8(row.identifier), QString::fromUtf8(row.source)});
    return rows;
}

} // namespace

const QList<SamplerApplicationLists::Row>&
SamplerApplicationLists::alwaysIgnoredApplicationBundleIdentifiers()
{
    static const QList<Row> rows = rowsOf(alwaysIgnoredBundleIdentifiers);
    return rows;
}

const QList<SamplerApplicationLists::Row>& SamplerApplicationLists::alwaysIgnoredExecutableNames()
{
    static const QList<Row> rows = rowsOf(alwaysIgnoredExecutables);
    return rows;
}

const QList<SamplerApplicationLists::Row>&
SamplerApplicationLists::noWindowTitleApplicationBundleIdentifiers()
{
    static const QList<Row> rows = rowsOf(noWindowTitleBundleIdentifiers);
    return rows;
}

const QList<SamplerApplicationLists::Row>&
SamplerApplicationLists::noAccessibilityApplicationBundleIdentifiers()
{
    static const QList<Row> rows = rowsOf(noAccessibilityBundleIdentifiers);
    return rows;
}

QStringList SamplerApplicationLists::identifiers(const QList<Row>& rows)
{
    QStringList result;
    for (const Row& row : rows)
        result << row.identifier;
    return result;
}
