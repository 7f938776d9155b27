#include "tracker/calls/RunningCallDetector.h"

#include "components/database/ApplicationList.h"
#include "components/legacy/HelperPreferences.h"

#include <QVariant>

namespace {

using ZelmorLegacy::HelperPreferences;

// A list of texts under the key, or none when the key holds anything else.
std::optional<QStringList> stringList(const QString& key)
{
    const QVariant stored = HelperPreferences::sharedInstance().object(key);
    if (stored.typeId() != QMetaType::QVariantList) return std::nullopt;
    QStringList strings;
    for (const QVariant& element : stored.toList()) {
        if (element.typeId() != QMetaType::QString) return std::nullopt;
        strings.append(element.toString());
    }
    return strings;
}

// An identifier of a table, with where it comes from: "macOS" for a macOS
// bundle identifier; for Linux, the package that installs the desktop entry,
// Flathub for a Flatpak's id, the Snap Store for a snap's desktop id.
struct ListedApplication {
    const char* identifier;
    const char* source;
};
constexpr const char* macOS = "macOS";

// Programs that hold the same audio assertions as a call: recorders, editors,
// players, virtual machines, system services, games.
const ListedApplication ignoredBundleIdentifiers[] = {
    {"com.apple.Spotlight", macOS},
    {"com.macility.typinator2", macOS},
    {"com.guidedways.TodoMac", macOS},
    {"com.guidedways.TodoMac-plonix", macOS},
    {"com.apple.dt.Xcode", macOS},
    {"com.apple.preference.sound.remoteservice", macOS},
    {"com.apple.preference.security.remoteservice", macOS},
    {"WSG985FR47.net.telestream.screenflowhelper", macOS},
    {"net.telestream.screenflowhelper", macOS},
    {"com.electron.ava.helper", macOS},
    {"com.stack.io.helper", macOS},
    {"com.apple.MobileSMS", macOS},
    {"com.macpaw.CleanMyMac", macOS},
    {"com.macpaw.CleanMyMac-plonix", macOS},
    {"com.smileonmymac.textexpander", macOS},
    {"com.stairways.keyboardmaestro.engine", macOS},
    {"com.loom.desktop.helper", macOS},
    {"com.apple.loginwindow", macOS},
    {"tw.ogdesign.eagle.helper", macOS},
    {"com.runningwithcrayons.Alfred", macOS},
    {"com.plonix.DesktopClient", macOS},
    {"com.parallels.vm", macOS},
    {"com.apple.Virtualization.VirtualMachine", macOS},
    {"EKT6323JY3.com.guidedways.TodoMac.Helper", macOS},
    {"com.descript.beachcube.helper", macOS},
    {"com.bensoftware.SecuritySpy", macOS},
    {"com.memoryvault.MemoryVault", macOS},
    {"com.apple.controlcenter", macOS},
    {"com.superduper.superwhisper", macOS},
    {"com.apple.QuickTimePlayerX", macOS},
    {"com.colliderli.iina", macOS},
    {"org.videolan.vlc", macOS},
    {"com.apple.Music", macOS},
    {"com.apple.iTunes", macOS},
    {"com.spotify.client", macOS},
    {"com.tidal.desktop.player", macOS},
    {"com.anghami.anghami.helper", macOS},
    {"com.bearisdriving.BGM.App", macOS},
    {"com.movist.movist-plonix", macOS},
    {"com.eltima.elmedia-plonix", macOS},
    {"pl.growapps.Silenz-plonix", macOS},
    {"pl.growapps.Silenz", macOS},
    {"com.blizzard.starcraft2", macOS},
    {"com.epicgames.EpicWebHelper", macOS},
    {"com.nvidia.gfnpc.mall", macOS},
    {"com.globaldelight.Boom3D", macOS},
    {"com.globaldelight.Boom3DMAS", macOS},
    {"com.globaldelight.Boom3D-plonix", macOS},
    {"com.globaldelight.Boom2MAS", macOS},
    {"com.globaldelight.Boom2", macOS},
    {"ai.krisp.krispMac", macOS},
    {"com.rogueamoeba.audiohijack3", macOS},
    {"com.rogueamoeba.Airfoil", macOS},
    {"com.reincubate.macos.cam", macOS},
    {"com.elgato.WaveLink", macOS},
    {"com.apple.logic10", macOS},
    {"com.ableton.live", macOS},
    {"com.uaudio.luna", macOS},
    {"com.cockos.reaper", macOS},
    {"com.izotope.RX8", macOS},
    {"com.apple.garageband10", macOS},
    {"com.apple.mainstage3", macOS},
    {"com.adobe.Audition", macOS},
    {"com.apple.FinalCut", macOS},
    {"com.apple.FinalCutTrial", macOS},
    {"com.apple.iMovieApp", macOS},
    {"com.avid.ProTools", macOS},
    {"com.adobe.AfterEffects", macOS},
    {"com.DSP-Q.DSP-Quattro", macOS},
    {"net.sourceforge.supercollider", macOS},
    {"com.twistedwave.TwistedWave", macOS},
    {"com.cycling74.Max", macOS},
    {"com.celemony.melodyne.standalone", macOS},
    {"com.ocenaudio", macOS},
    {"com.thecargocult.envyeditor", macOS},
    {"org.audacityteam.audacity", macOS},
    {"com.image-line.flstudio", macOS},
    {"net.steinberg.WaveLab-Elements-10", macOS},
    {"net.steinberg.WaveLab-Elements-11", macOS},
    {"net.steinberg.WaveLab-Elements-12", macOS},
    {"com.steinberg.cubase11", macOS},
    {"com.steinberg.cubase12", macOS},
    {"com.steinberg.cubase13", macOS},
    {"com.steinberg.cubase14", macOS},
    {"com.steinberg.cubase15", macOS},
    {"com.arobas-music.guitarpro6", macOS},
    {"com.arobas-music.guitarpro7", macOS},
    {"com.arobas-music.guitarpro8", macOS},
    {"com.adobe.illustrator", macOS},
    {"com.serato.seratodj", macOS},
    {"com.native-instruments.Maschine", macOS},
    {"com.native-instruments.Maschine 2", macOS},
    {"com.imaginando.vs", macOS},
    {"com.shinywhitebox.iShowU6", macOS},
    {"com.shinywhitebox.iShowU-Instant", macOS},
    {"com.shinywhitebox.iShowU-Studio-2", macOS},
    {"com.shinywhitebox.SWBAudioApp", macOS},
    {"com.obsproject.obs-studio", macOS},
    {"com.timpler.screenstudio.helper", macOS},
    {"com.vpltd.FlatOut2as", macOS},
    // The same kinds of programs on Linux.
    {"com.obsproject.Studio", "Debian obs-studio; also Flathub"},
    {"obs-studio_obs-studio", "Snap Store obs-studio"},
    {"org.audacityteam.Audacity", "Flathub"},
    {"audacity", "Debian audacity: audacity.desktop"},
    {"simplescreenrecorder", "Debian simplescreenrecorder"},
    {"com.maartenbaert.simplescreenrecorder", "Flathub"},
    {"io.github.seadve.Kooha", "Debian kooha; also Flathub"},
    {"org.gnome.SoundRecorder", "Debian gnome-sound-recorder; also Flathub"},
    {"com.uploadedlobster.peek", "Debian peek; also Flathub"},
    {"org.kde.kdenlive", "Debian kdenlive; also Flathub"},
    {"org.shotcut.Shotcut", "Debian shotcut; also Flathub"},
    {"org.openshot.OpenShot", "Debian openshot-qt; also Flathub"},
    {"org.pitivi.Pitivi", "Debian pitivi; also Flathub"},
    {"vlc", "Debian vlc: vlc.desktop"},
    {"org.videolan.VLC", "Flathub"},
    {"vlc_vlc", "Snap Store vlc"},
    {"mpv", "Debian mpv: mpv.desktop"},
    {"io.mpv.Mpv", "Flathub"},
    {"org.gnome.Totem", "Debian totem; also Flathub"},
    {"io.github.celluloid_player.Celluloid", "Debian celluloid; also Flathub"},
    {"org.kde.haruna", "Debian haruna; also Flathub"},
    {"smplayer", "Debian smplayer"},
    {"spotify", "Spotify's .deb: spotify.desktop"},
    {"com.spotify.Client", "Flathub"},
    {"spotify_spotify", "Snap Store spotify"},
    {"org.gnome.Rhythmbox3", "Debian rhythmbox; also Flathub"},
    {"org.kde.elisa", "Debian elisa; also Flathub"},
    {"io.github.quodlibet.QuodLibet", "Debian quodlibet; also Flathub"},
    {"org.gnome.Lollypop", "Debian lollypop; also Flathub"},
    {"ardour", "Debian ardour: ardour.desktop"},
    {"lmms", "Debian lmms: lmms.desktop"},
    {"io.lmms.LMMS", "Flathub"},
    {"cockos-reaper", "REAPER's Linux installer: cockos-reaper.desktop"},
    {"com.bitwig.BitwigStudio", "Bitwig's .deb; also Flathub"},
    {"org.tenacityaudio.Tenacity", "Flathub"},
    {"org.rncbc.qtractor", "Debian qtractor"},
    {"com.github.wwmm.easyeffects", "Debian easyeffects; also Flathub"},
    {"virt-manager", "Debian virt-manager: virt-manager.desktop"},
    {"org.gnome.Boxes", "Debian gnome-boxes; also Flathub"},
    {"virtualbox", "Debian virtualbox: virtualbox.desktop"},
    {"steam", "Debian steam-installer: steam.desktop"},
    {"com.valvesoftware.Steam", "Flathub"},
};

// Families of versioned identifiers: prefix and inclusive range of numbers.
struct GeneratedRange {
    const char* prefix;
    int first;
    int last;
};

const GeneratedRange ignoredRanges[] = {
    {"com.ikmultimedia.AmpliTube", 4, 8},
    {"net.telestream.screenflow", 9, 15},
    {"com.adobe.PremierePro.", 10, 30},
    {"com.adobe.PremiereProBeta.", 10, 30},
    {"com.adobe.ame.application.", 10, 30},
    {"com.techsmith.camtasia", 2018, 2030},
    {"com.techsmith.snagit.capturehelper", 2018, 2030},
    {"com.makemusic.Finale", 20, 30},
};

struct KnownCallApplication {
    const char* identifier;
    const char* serviceName;
    const char* source;
};

const KnownCallApplication knownCallApplications[] = {
    {"us.zoom.xos", "Zoom", macOS},
    {"com.skype.skype", "Skype", macOS},
    {"com.microsoft.teams", "Teams", macOS},
    {"com.microsoft.teams.helper", "Teams", macOS},
    {"com.tinyspeck.slackmacgap", "Slack", macOS},
    {"Jabber", "Jabber", macOS},
    {"jabber", "Jabber", macOS},
    {"com.webex.meetingmanager", "Cisco Webex", macOS},
    {"Cisco-Systems.Spark", "Cisco Webex", macOS},
    {"im.riot.app", "Element", macOS},
    {"com.logmein.GoToMeeting", "GoToMeeting", macOS},
    {"com.bluejeansnet.Blue", "BlueJeans", macOS},
    {"com.alibaba.DingTalkMac", "DingTalk", macOS},
    {"com.tencent.meeting", "TencentMeeting", macOS},
    {"ru.keepcoder.Telegram", "Telegram", macOS},
    {"com.tdesktop.Telegram", "Telegram", macOS},
    {"com.hnc.Discord", "Discord", macOS},
    {"WhatsApp", "WhatsApp", macOS},
    {"jp.naver.line.mac", "LINE", macOS},
    {"com.tencent.xinWeChat", "WeChat", macOS},
    // The same services' Linux clients.
    {"us.zoom.Zoom", "Zoom", "Flathub"},
    {"Zoom", "Zoom", "Zoom's .deb and .rpm: Zoom.desktop"},
    {"zoom-client_zoom-client", "Zoom", "Snap Store zoom-client"},
    {"teams-for-linux", "Teams", "teams-for-linux's .deb and .rpm; Snap teams-for-linux_teams-for-linux"},
    {"com.github.IsmaelMartinez.teams_for_linux", "Teams", "Flathub"},
    {"skypeforlinux", "Skype", "Microsoft's .deb skypeforlinux; Snap skype_skypeforlinux"},
    {"com.skype.Client", "Skype", "Flathub"},
    {"com.slack.Slack", "Slack", "Flathub"},
    {"slack", "Slack", "Slack's .deb and .rpm: slack.desktop; Snap slack_slack"},
    {"com.discordapp.Discord", "Discord", "Flathub"},
    {"discord", "Discord", "Discord's .deb: discord.desktop; Snap discord_discord"},
    {"org.telegram.desktop", "Telegram", "Debian telegram-desktop; also Flathub"},
    {"telegram-desktop_telegram-desktop", "Telegram", "Snap Store telegram-desktop"},
    {"im.riot.Riot", "Element", "Flathub"},
    {"element-desktop", "Element", "Element's .deb: element-desktop.desktop"},
    {"org.jitsi.jitsi-meet", "Jitsi Meet", "Flathub"},
    {"jitsi-meet", "Jitsi Meet", "jitsi-meet-electron's .deb: jitsi-meet.desktop"},
};

} // namespace

const QSet<QString>& RunningCallDetector::appsWithCallTrackingDisabled()
{
    static const QSet<QString> identifiers = [] {
        QSet<QString> set;
        for (const ListedApplication& application : ignoredBundleIdentifiers)
            set.insert(QString::fromUtf8(application.identifier));
        for (const GeneratedRange& range : ignoredRanges) {
            for (int number = range.first; number <= range.last; ++number)
                set.insert(QString::fromUtf8(range.prefix) + QString::number(number));
        }
        if (const auto extra =
                stringList(QStringLiteral("RunningCallDetector_appsWithCallTrackingDisabled"))) {
            for (const QString& identifier : *extra)
                set.insert(identifier);
        }
        return set;
    }();
    return identifiers;
}

const QList<std::pair<QString, QString>>& RunningCallDetector::serviceNamesByBundleIdentifier()
{
    static const QList<std::pair<QString, QString>> table = [] {
        QList<std::pair<QString, QString>> rows;
        auto put = [&rows](const QString& key, const QString& serviceName) {
            for (auto& row : rows) {
                if (row.first == key) {
                    row.second = serviceName;
                    return;
                }
            }
            rows.append({key, serviceName});
        };
        for (const KnownCallApplication& application : knownCallApplications)
            put(QString::fromUtf8(application.identifier), QString::fromUtf8(application.serviceName));
        if (const auto extra = stringList(QStringLiteral("RunningCallDetector_extraAppsForCallTracking"))) {
            for (const QString& entry : *extra) {
                // "identifier:service", taken as written; anything else is skipped.
                const QStringList parts = entry.split(QLatin1Char(':'));
                if (parts.size() == 2) put(parts.at(0), parts.at(1));
            }
        }
        return rows;
    }();
    return table;
}

const QStringList& RunningCallDetector::webBrowserBundleIdentifiers()
{
    static const QStringList identifiers = [] {
        QStringList lowerCased;
        for (const QString& identifier : ZelmorDatabase::ApplicationList::webBrowsing().bundleIdentifiers)
            lowerCased.append(identifier.toLower());
        return lowerCased;
    }();
    return identifiers;
}

double RunningCallDetector::thresholdForConsideringACallToBeOver()
{
    static const double threshold =
        HelperPreferences::sharedInstance()
            .getDouble(QStringLiteral("RunningCallDetector_thresholdForConsideringACallToBeOver"))
            .value_or(2.2);
    return threshold;
}

bool RunningCallDetector::alwaysRequiresSeparateAudioAssertions()
{
    static const bool required =
        HelperPreferences::sharedInstance()
            .getBool(QStringLiteral("RunningCallDetector_callDetectionAlwaysRequiresSeparateAudioAssertions"))
            .value_or(false);
    return required;
}

bool RunningCallDetector::requiresSeparateAudioAssertionsIfServiceNameUnknown()
{
    static const bool required =
        HelperPreferences::sharedInstance()
            .getBool(QStringLiteral(
                "RunningCallDetector_callDetectionRequiresSeparateAudioAssertionsIfServiceNameUnknown"))
            .value_or(true);
    return required;
}

const QString& RunningCallDetector::doNotAskAgainActionIdentifier()
{
    static const QString identifier = QStringLiteral("doNotAskAgain");
    return identifier;
}

const QString& RunningCallDetector::callPropertiesUserInfoKey()
{
    static const QString key = QStringLiteral("callProperties");
    return key;
}
