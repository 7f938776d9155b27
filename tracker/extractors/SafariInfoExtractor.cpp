#include "tracker/extractors/SafariInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "components/legacy/HelperPreferences.h"
#include "platform/accessibility/Names.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXNodeToolbox.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/AccessibilityNames.h"
#include "tracker/extractors/StringsFile.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <mutex>

namespace {

using platform::ax::Element;

// The values built once per process; a mutex rather than a once-flag so tests
// can forget them.
struct Markers {
    QStringList privateWindow;
    QStringList addressField;
};

std::mutex& markersMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<Markers>& cachedMarkers()
{
    static std::optional<Markers> markers;
    return markers;
}

std::optional<QStringList>& languagesOverride()
{
    static std::optional<QStringList> languages;
    return languages;
}

Markers buildMarkers()
{
    QStringList codes;
    for (const QString& language : SafariInfoExtractor::preferredLanguages()) {
        const QString code = SafariInfoExtractor::languageCode(language);
        if (!code.isEmpty() && !codes.contains(code)) codes << code;
    }
    QList<QVariantMap> dictionaries;
    for (const QString& code : codes)
        if (auto dictionary = StringsFile::read(SafariInfoExtractor::localizedStringsPath(code)))
            dictionaries << *dictionary;

    Markers markers;
    QSet<QString> seen;
    for (const QString& key : SafariInfoExtractor::privateWindowKeys()) {
        for (const QVariantMap& dictionary : dictionaries) {
            const QVariant value = dictionary.value(key);
            if (value.typeId() != QMetaType::QString) continue;
            const QString marker = value.toString().toLower();
            if (marker.isEmpty() || seen.contains(marker)) continue;
            seen.insert(marker);
            markers.privateWindow << marker;
        }
    }
    markers.addressField = markers.privateWindow;
    markers.addressField << QStringLiteral("priv");
    return markers;
}

const Markers& markers()
{
    std::lock_guard lock(markersMutex());
    auto& cached = cachedMarkers();
    if (!cached) cached = buildMarkers();
    return *cached;
}

bool containsAny(const QString& text, const QStringList& markers)
{
    for (const QString& marker : markers)
        if (text.contains(marker)) return true;
    return false;
}

std::optional<Element> firstChildWithRole(const Element& element, const QString& role)
{
    return firstElementWithRole(AXUIElement::children(element), role);
}

// The address field among the items of the toolbar's groups: a text or search
// field, else the parent of the first static text.
std::optional<Element> addressField(const AXUIElement::Elements& items)
{
    using namespace platform::ax;
    for (const Element& item : items) {
        const auto itemRole = AXUIElement::role(item);
        if (!itemRole) continue;
        if (*itemRole == kAXTextFieldRole || itemRole->contains(QLatin1String("SearchField"))) return item;
    }
    const auto text = firstElementWithRole(items, kAXStaticTextRole);
    if (!text) return std::nullopt;
    return AXUIElement::parent(*text);
}

bool isAddress(const std::optional<QString>& text)
{
    return text && !text->isEmpty() && text->contains(QLatin1String("://"));
}

} // namespace

QStringList SafariInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("SafariInfoExtractor"));
}

QString SafariInfoExtractor::languageCode(const QString& languageIdentifier)
{
    const qsizetype dash = languageIdentifier.indexOf(u'-');
    const qsizetype underscore = languageIdentifier.indexOf(u'_');
    qsizetype end = -1;
    if (dash >= 0 && underscore >= 0)
        end = std::min(dash, underscore);
    else
        end = std::max(dash, underscore);
    return end < 0 ? languageIdentifier : languageIdentifier.left(end);
}

const QStringList& SafariInfoExtractor::privateWindowKeys()
{
    static const QStringList keys{
        QStringLiteral("in a private window"),
        QStringLiteral("smart search field in a private window"),
        QStringLiteral("smart search field showing a secure address in a private window"),
        QStringLiteral("Private Browsing"),
    };
    return keys;
}

const QStringList& SafariInfoExtractor::privateWindowMarkers()
{
    return markers().privateWindow;
}

const QStringList& SafariInfoExtractor::addressFieldPrivateMarkers()
{
    return markers().addressField;
}

const QString& SafariInfoExtractor::titleSeparator()
{
    static const QString separator = QStringLiteral(" \u2014 ");
    return separator;
}

QString SafariInfoExtractor::localizedStringsFolder()
{
    const auto configured = ZelmorLegacy::HelperPreferences::sharedInstance().getString(
        QStringLiteral("SafariInfoExtractor_localizedStringsFolder"));
    if (configured && !configured->isEmpty()) return *configured;
    return QStringLiteral("/System/Library/PrivateFrameworks/Safari.framework/Versions/A/Resources");
}

QString SafariInfoExtractor::localizedStringsPath(const QString& languageCode)
{
    return QString(localizedStringsFolder() + u'/' + languageCode +
                   QStringLiteral(".lproj/Localizable.strings"));
}

QStringList SafariInfoExtractor::preferredLanguages()
{
    if (const auto& languages = languagesOverride()) return *languages;
    return QLocale::system().uiLanguages();
}

void SafariInfoExtractor::setPreferredLanguagesForTesting(std::optional<QStringList> languages)
{
    std::lock_guard lock(markersMutex());
    languagesOverride() = std::move(languages);
}

void SafariInfoExtractor::resetProcessWideValuesForTesting()
{
    std::lock_guard lock(markersMutex());
    cachedMarkers().reset();
}

void SafariInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    using namespace platform::ax;

    if (ZRActivityDetails* details = activity.details(); details && details->windowTitle()) {
        if (containsAny(details->windowTitle()->toLower(), privateWindowMarkers()))
            details->setPrivateActivity(true);
    }

    moveProfileNameToEnd(activity);

    const auto& windows = activity.accessibilityWindows();
    if (!windows || windows->isEmpty()) return;

    // Every window is read, so the last one that shows an address wins.
    for (const Element& window : *windows) {
        if (window.isNull()) continue;

        Element container = window;
        const auto fullScreen =
            AXNodeToolbox::valueOfAttribute(AccessibilityNames::axFullScreenAttribute(), window);
        if (fullScreen && fullScreen->type() == Value::Type::number && fullScreen->toNumber()->isBoolean &&
            fullScreen->toBool() == true) {
            if (const auto group =
                    firstElementWithRole(AXUIElement::childrenInNavigationOrder(window), kAXGroupRole))
                container = *group;
        }

        const auto toolbar = firstChildWithRole(container, kAXToolbarRole);
        if (!toolbar) continue;
        AXUIElement::Elements groups;
        for (const Element& child : AXUIElement::children(*toolbar))
            if (AXUIElement::role(child) == kAXGroupRole) groups << child;
        const AXUIElement::Elements items = AXUIElement::allChildren(groups);
        if (items.isEmpty()) continue;

        const auto field = addressField(items);
        if (!field) continue;

        ZRActivityDetails* details = activity.details();
        const QStringList& fieldMarkers = addressFieldPrivateMarkers();
        for (const auto& text : {AXUIElement::roleDescription(*field), AXUIElement::title(*field)}) {
            if (details && text && containsAny(text->toLower(), fieldMarkers))
                details->setPrivateActivity(true);
        }

        std::optional<QString> address;
        if (const auto text = firstChildWithRole(*field, kAXStaticTextRole))
            address = AXUIElement::value(*text);
        if (isAddress(address)) {
            if (details) details->setDocumentPath(*address);
            continue;
        }
        address = AXUIElement::value(*field);
        if (details && isAddress(address)) details->setDocumentPath(*address);
    }
}

void SafariInfoExtractor::moveProfileNameToEnd(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details || !details->windowTitle()) return;
    QStringList parts = details->windowTitle()->split(titleSeparator());
    if (parts.size() < 2) return;

    const auto& windows = activity.accessibilityWindows();
    if (!windows || windows->isEmpty() || windows->first().isNull()) return;
    const auto application = AXUIElement::parent(windows->first());
    if (!application) return;
    const auto menuBar = AXUIElement::asElement(
        AXNodeToolbox::valueOfAttribute(platform::ax::kAXMenuBarAttribute, *application));
    if (!menuBar) return;

    const QString profile = parts.takeFirst();

    std::optional<Element> historyMenu;
    static const QString historyMenuIdentifier = QStringLiteral("SafariHistoryMenu");
    for (const Element& item : AXUIElement::children(*menuBar)) {
        const auto menus = AXUIElement::children(item);
        if (menus.isEmpty()) continue;
        if (AXUIElement::identifier(menus.first()) == historyMenuIdentifier) {
            historyMenu = menus.first();
            break;
        }
    }
    if (!historyMenu) return;

    const auto entries = AXUIElement::children(*historyMenu);
    if (entries.isEmpty()) return;
    const Element& showHistory = entries.first();
    if (AXUIElement::identifier(showHistory) != QStringLiteral("ShowHistory")) return;
    const auto showHistoryTitle = AXUIElement::title(showHistory);
    if (!showHistoryTitle || !showHistoryTitle->contains(profile)) return;

    parts << profile;
    details->setWindowTitle(parts.join(titleSeparator()));
}
