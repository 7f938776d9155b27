#include "components/database/ApplicationList.h"

namespace ZelmorDatabase {

const QStringList& ApplicationList::chromeBasedBrowserBundleIDs()
{
    static const QStringList ids{
        // Linux desktop entries (distribution packages and Flatpak).
        QStringLiteral("chromium"),
        QStringLiteral("chromium-browser"),
        QStringLiteral("org.chromium.Chromium"),
        QStringLiteral("google-chrome"),
        QStringLiteral("google-chrome-beta"),
        QStringLiteral("google-chrome-unstable"),
        QStringLiteral("com.google.Chrome"),
        QStringLiteral("brave-browser"),
        QStringLiteral("brave-browser-beta"),
        QStringLiteral("brave-browser-nightly"),
        QStringLiteral("com.brave.Browser"),
        QStringLiteral("microsoft-edge"),
        QStringLiteral("microsoft-edge-beta"),
        QStringLiteral("microsoft-edge-dev"),
        QStringLiteral("com.microsoft.Edge"),
        QStringLiteral("vivaldi-stable"),
        QStringLiteral("vivaldi-snapshot"),
        QStringLiteral("com.vivaldi.Vivaldi"),
        QStringLiteral("opera"),
        QStringLiteral("opera-beta"),
        QStringLiteral("opera-developer"),
        QStringLiteral("com.opera.Opera"),
        QStringLiteral("yandex-browser"),
        QStringLiteral("yandex-browser-stable"),
        QStringLiteral("io.github.ungoogled_software.ungoogled_chromium"),
        // macOS bundle identifiers.
        QStringLiteral("com.google.Chrome.beta"),
        QStringLiteral("com.google.Chrome.dev"),
        QStringLiteral("com.google.Chrome.canary"),
        QStringLiteral("com.microsoft.edgemac"),
        QStringLiteral("com.microsoft.edgemac.Beta"),
        QStringLiteral("com.microsoft.edgemac.Dev"),
        QStringLiteral("com.operasoftware.Opera"),
        QStringLiteral("company.thebrowser.Browser"),
        QStringLiteral("com.pushplaylabs.sidekick"),
        QStringLiteral("ru.yandex.desktop.yandex-browser"),
        QStringLiteral("de.iridiumbrowser"),
        QStringLiteral("com.bookry.wavebox"),
        QStringLiteral("com.ghostbrowser.gb1"),
        QStringLiteral("com.gener8.Browser"),
    };
    return ids;
}

const ApplicationList& ApplicationList::webBrowsing()
{
    static const ApplicationList list{[] {
        QStringList ids{
            // Linux desktop entries.
            QStringLiteral("firefox"),
            QStringLiteral("firefox-esr"),
            QStringLiteral("firefox-developer-edition"),
            QStringLiteral("firefox-nightly"),
            QStringLiteral("org.mozilla.firefox"),
            QStringLiteral("librewolf"),
            QStringLiteral("io.gitlab.librewolf-community"),
            QStringLiteral("org.gnome.Epiphany"),
            QStringLiteral("epiphany"),
            QStringLiteral("org.kde.falkon"),
            QStringLiteral("org.kde.konqueror"),
            QStringLiteral("org.qutebrowser.qutebrowser"),
            QStringLiteral("torbrowser"),
            // macOS bundle identifiers.
            QStringLiteral("org.mozilla.firefoxdeveloperedition"),
            QStringLiteral("org.mozilla.nightly"),
            QStringLiteral("org.mozilla.librewolf"),
            QStringLiteral("com.apple.Safari"),
            QStringLiteral("com.apple.SafariTechnologyPreview"),
            QStringLiteral("com.sigmaos.sigmaos.macos"),
        };
        for (const QString& id : chromeBasedBrowserBundleIDs())
            if (!ids.contains(id)) ids.append(id);
        return ids;
    }()};
    return list;
}

}  // namespace ZelmorDatabase
