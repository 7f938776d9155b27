#include "service/extractors/ZRChromeInfoExtractor.h"

#include "service/extractors/ScriptingTarget.h"
#include "shared/ZRActivity.h"

#include "platform/foundation/UserDefaults.h"

#include <QMutex>

using namespace platform::appleevents;

namespace {

const ScriptingTerm arcWindows{QStringLiteral("windows"), fourCharCode("WiND")};
const ScriptingTerm mode{QStringLiteral("mode")};
const ScriptingTerm activeTab{QStringLiteral("active tab")};
const ScriptingTerm activeSpace{QStringLiteral("active space"), fourCharCode("acSp")};

const QString enDashSeparator = QStringLiteral(" \u2013 ");

QMutex settingsLock;
std::optional<bool> skipTitleSanitization;

bool shouldSkipTitleSanitization()
{
    QMutexLocker locker(&settingsLock);
    if (!skipTitleSanitization) {
        skipTitleSanitization =
            platform::UserDefaults::standard()
                ->boolValue(QStringLiteral("ZRChromeInfoExtractor_shouldSkipTitleSanitization"))
                .value_or(false);
    }
    return *skipTitleSanitization;
}

bool isPrivateTitle(const QString& title, bool brave)
{
    if (title.endsWith(QLatin1String(" (Incognito)")) || title.endsWith(QLatin1String(" (anonym)")))
        return true;
    return brave && (title.endsWith(QLatin1String(" - Brave (Private)")) ||
                     title.endsWith(QLatin1String(" - Brave (Privat)")));
}

void removeAll(QString& title, std::initializer_list<const char*> suffixes)
{
    for (const char* suffix : suffixes)
        title.remove(QString::fromUtf8(suffix));
}

QString cleanedTitle(QString title, bool brave)
{
    if (title.contains(QLatin1String(" - Google Chrome"))) {
        removeAll(title, {" - Google Chrome Beta", " - Google Chrome Dev", " - Google Chrome Canary",
                          " - Google Chrome"});
    } else if (title.contains(QLatin1String(" - Chromium"))) {
        removeAll(title, {" - Chromium Beta", " - Chromium Dev", " - Chromium Canary", " - Chromium"});
    } else if (brave) {
        removeAll(title, {" - Brave"});
    }
    if (brave)
        removeAll(title, {" \u2013 Camera or microphone recording", " \u2013 Audio playing"});
    else
        removeAll(title, {" - Camera or microphone recording", " - Audio playing"});
    return title;
}

bool isIncognito(const ScriptingTarget& browser, const ObjectLocator& window)
{
    return browser.string(window.property(mode)) == QLatin1String("incognito");
}

} // namespace

const ZRAppleScriptInfoExtractor& ZRChromeInfoExtractor::extractorClass()
{
    static const ZRAppleScriptInfoExtractor extractor{QStringLiteral("ZRChromeInfoExtractor"),
                                                      &ZRChromeInfoExtractor::writeDetailsForActivity};
    return extractor;
}

QStringList ZRChromeInfoExtractor::bundleIdentifiers()
{
    QStringList identifiers{
        QStringLiteral("com.google.Chrome"),
        QStringLiteral("com.google.Chrome.canary"),
        QStringLiteral("com.google.Chrome.beta"),
        QStringLiteral("com.google.Chrome.dev"),
        QStringLiteral("org.chromium.Chromium"),
        QStringLiteral("com.vivaldi.Vivaldi"),
        QStringLiteral("ru.yandex.desktop.yandex-browser"),
        QStringLiteral("com.operasoftware.Opera"),
        QStringLiteral("com.brave.Browser"),
        QStringLiteral("com.ghostbrowser.gb1"),
        QStringLiteral("com.microsoft.edgemac"),
        QStringLiteral("com.microsoft.edgemac.Beta"),
        QStringLiteral("com.microsoft.edgemac.Dev"),
        QStringLiteral("com.bookry.wavebox"),
        QStringLiteral("com.gener8.Browser"),
        QStringLiteral("com.pushplaylabs.sidekick"),
        QStringLiteral("company.thebrowser.Browser"),
        QStringLiteral("company.thebrowser.browser"),
        QStringLiteral("de.iridiumbrowser"),
    };
    const auto extra = platform::UserDefaults::standard()->stringValue(
        QStringLiteral("ZRChromeInfoExtractor_extraBundleIdentifier"));
    if (extra && !extra->isEmpty()) identifiers << *extra;
    return identifiers;
}

void ZRChromeInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details) return;
    const QString bundleIdentifier = activity.applicationBundleIdentifier().value_or(QString());
    const bool brave = bundleIdentifier.contains(QLatin1String("brave"));

    // What the tracker sent already tells a private window and carries the
    // browser's name, which the title should not.
    if (const auto& title = details->windowTitle()) {
        if (isPrivateTitle(*title, brave)) details->setPrivateActivity(true);
        details->setWindowTitle(cleanedTitle(*title, brave));
    }

    const auto browser = ScriptingTarget::forActivity(activity);
    if (!browser) return;
    const bool arc = bundleIdentifier == QLatin1String("company.thebrowser.Browser") ||
                     bundleIdentifier == QLatin1String("company.thebrowser.browser");

    const auto window = browser->object(
        ScriptingTarget::application().elementAtIndex(arc ? arcWindows : standardTerms::windows, 1));
    if (!window) return;
    details->setAutomationConsentState(ZRAutomationConsentState::granted);
    if (isIncognito(*browser, *window)) details->setPrivateActivity(true);

    const auto tab = browser->object(window->property(activeTab));
    if (!tab) return;

    QString title = details->windowTitle().value_or(QString());
    // A window without a page of its own reports a placeholder.
    if (title == QLatin1String("Item-0")) title.clear();
    details->setWindowTitle(title);

    if (!brave && !shouldSkipTitleSanitization()) {
        // The tab's name is the page's own title; of the window title keep only
        // the last part, which names the site or section.
        if (const auto tabName = browser->text(tab->property(standardTerms::name))) {
            QString separated = title;
            separated.replace(QLatin1String(" - "), enDashSeparator);
            const QStringList parts = separated.split(enDashSeparator);
            title = parts.size() < 2 ? *tabName : QString(*tabName + enDashSeparator + parts.constLast());
            details->setWindowTitle(title);
        }
    }

    if (const auto url = browser->string(tab->property(standardTerms::url))) {
        if (url->startsWith(QLatin1String("chrome-devtools://")) && !title.isEmpty() &&
            title.contains(QLatin1String("http"))) {
            // Developer tools: the inspected page's address is in the title.
            details->setDocumentPath(title.mid(title.indexOf(QLatin1String("http"))));
            return;
        }
        if (url->startsWith(QLatin1String("chrome-extension://")) && !title.isEmpty()) return;
        details->setDocumentPath(*url);
    }

    if (arc && !details->isPrivateActivity()) {
        if (const auto space = browser->object(window->property(activeSpace))) {
            const auto spaceName = browser->text(space->property(standardTerms::name));
            if (spaceName && !title.endsWith(*spaceName)) {
                title = title.isEmpty() ? *spaceName : QString(title + enDashSeparator + *spaceName);
                details->setWindowTitle(title);
            }
        }
    }

    if (isIncognito(*browser, *window)) details->setPrivateActivity(true);
}

void ZRChromeInfoExtractor::resetSettingsForTesting()
{
    QMutexLocker locker(&settingsLock);
    skipTitleSanitization.reset();
}
