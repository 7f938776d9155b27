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

// Programs that hold the same audio assertions as a call: recorders, editors,
// players, virtual machines, system services, games.
const char* const ignoredBundleIdentifiers[] = {
    "com.apple.Spotlight",
    "com.macility.typinator2",
    "com.guidedways.TodoMac",
    "com.guidedways.TodoMac-plonix",
    "com.apple.dt.Xcode",
    "com.apple.preference.sound.remoteservice",
    "com.apple.preference.security.remoteservice",
    "WSG985FR47.net.telestream.screenflowhelper",
    "net.telestream.screenflowhelper",
    "com.electron.ava.helper",
    "com.stack.io.helper",
    "com.apple.MobileSMS",
    "com.macpaw.CleanMyMac",
    "com.macpaw.CleanMyMac-plonix",
    "com.smileonmymac.textexpander",
    "com.stairways.keyboardmaestro.engine",
    "com.loom.desktop.helper",
    "com.apple.loginwindow",
    "tw.ogdesign.eagle.helper",
    "com.runningwithcrayons.Alfred",
    "com.plonix.DesktopClient",
    "com.parallels.vm",
    "com.apple.Virtualization.VirtualMachine",
    "EKT6323JY3.com.guidedways.TodoMac.Helper",
    "com.descript.beachcube.helper",
    "com.bensoftware.SecuritySpy",
    "com.memoryvault.MemoryVault",
    "com.apple.controlcenter",
    "com.superduper.superwhisper",
    "com.apple.QuickTimePlayerX",
    "com.colliderli.iina",
    "org.videolan.vlc",
    "com.apple.Music",
    "com.apple.iTunes",
    "com.spotify.client",
    "com.tidal.desktop.player",
    "com.anghami.anghami.helper",
    "com.bearisdriving.BGM.App",
    "com.movist.movist-plonix",
    "com.eltima.elmedia-plonix",
    "pl.growapps.Silenz-plonix",
    "pl.growapps.Silenz",
    "com.blizzard.starcraft2",
    "com.epicgames.EpicWebHelper",
    "com.nvidia.gfnpc.mall",
    "com.globaldelight.Boom3D",
    "com.globaldelight.Boom3DMAS",
    "com.globaldelight.Boom3D-plonix",
    "com.globaldelight.Boom2MAS",
    "com.globaldelight.Boom2",
    "ai.krisp.krispMac",
    "com.rogueamoeba.audiohijack3",
    "com.rogueamoeba.Airfoil",
    "com.reincubate.macos.cam",
    "com.elgato.WaveLink",
    "com.apple.logic10",
    "com.ableton.live",
    "com.uaudio.luna",
    "com.cockos.reaper",
    "com.izotope.RX8",
    "com.apple.garageband10",
    "com.apple.mainstage3",
    "com.adobe.Audition",
    "com.apple.FinalCut",
    "com.apple.FinalCutTrial",
    "com.apple.iMovieApp",
    "com.avid.ProTools",
    "com.adobe.AfterEffects",
    "com.DSP-Q.DSP-Quattro",
    "net.sourceforge.supercollider",
    "com.twistedwave.TwistedWave",
    "com.cycling74.Max",
    "com.celemony.melodyne.standalone",
    "com.ocenaudio",
    "com.thecargocult.envyeditor",
    "org.audacityteam.audacity",
    "com.image-line.flstudio",
    "net.steinberg.WaveLab-Elements-10",
    "net.steinberg.WaveLab-Elements-11",
    "net.steinberg.WaveLab-Elements-12",
    "com.steinberg.cubase11",
    "com.steinberg.cubase12",
    "com.steinberg.cubase13",
    "com.steinberg.cubase14",
    "com.steinberg.cubase15",
    "com.arobas-music.guitarpro6",
    "com.arobas-music.guitarpro7",
    "com.arobas-music.guitarpro8",
    "com.adobe.illustrator",
    "com.serato.seratodj",
    "com.native-instruments.Maschine",
    "com.native-instruments.Maschine 2",
    "com.imaginando.vs",
    "com.shinywhitebox.iShowU6",
    "com.shinywhitebox.iShowU-Instant",
    "com.shinywhitebox.iShowU-Studio-2",
    "com.shinywhitebox.SWBAudioApp",
    "com.obsproject.obs-studio",
    "com.timpler.screenstudio.helper",
    "com.vpltd.FlatOut2as",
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

const std::pair<const char*, const char*> knownCallApplications[] = {
    {"us.zoom.xos", "Zoom"},
    {"com.skype.skype", "Skype"},
    {"com.microsoft.teams", "Teams"},
    {"com.microsoft.teams.helper", "Teams"},
    {"com.tinyspeck.slackmacgap", "Slack"},
    {"Jabber", "Jabber"},
    {"jabber", "Jabber"},
    {"com.webex.meetingmanager", "Cisco Webex"},
    {"Cisco-Systems.Spark", "Cisco Webex"},
    {"im.riot.app", "Element"},
    {"com.logmein.GoToMeeting", "GoToMeeting"},
    {"com.bluejeansnet.Blue", "BlueJeans"},
    {"com.alibaba.DingTalkMac", "DingTalk"},
    {"com.tencent.meeting", "TencentMeeting"},
    {"ru.keepcoder.Telegram", "Telegram"},
    {"com.tdesktop.Telegram", "Telegram"},
    {"com.hnc.Discord", "Discord"},
    {"WhatsApp", "WhatsApp"},
    {"jp.naver.line.mac", "LINE"},
    {"com.tencent.xinWeChat", "WeChat"},
};

} // namespace

const QSet<QString>& RunningCallDetector::appsWithCallTrackingDisabled()
{
    static const QSet<QString> identifiers = [] {
        QSet<QString> set;
        for (const char* identifier : ignoredBundleIdentifiers)
            set.insert(QString::fromUtf8(identifier));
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
        for (const auto& [key, serviceName] : knownCallApplications)
            put(QString::fromUtf8(key), QString::fromUtf8(serviceName));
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
