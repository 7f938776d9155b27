#include "tracker/extractors/FirefoxInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "components/legacy/HelperPreferences.h"
#include "platform/accessibility/Names.h"
#include "platform/foundation/Paths.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXNodeToolbox.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/AccessibilityNames.h"
#include "tracker/extractors/FirefoxSessionFile.h"
#include "tracker/extractors/IniFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

using platform::ax::Element;

struct Settings {
    std::optional<QString> extraPrivateBrowsingSuffix;
    bool ignoreUrlBarWhileFocused = true;
};

std::mutex& settingsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<Settings>& cachedSettings()
{
    static std::optional<Settings> settings;
    return settings;
}

Settings settings()
{
    std::lock_guard lock(settingsMutex());
    auto& cached = cachedSettings();
    if (!cached) {
        const auto& preferences = ZelmorLegacy::HelperPreferences::sharedInstance();
        Settings read;
        read.extraPrivateBrowsingSuffix =
            preferences.getString(QStringLiteral("FirefoxInfoExtractor_extraPrivateBrowsingSuffix"));
        read.ignoreUrlBarWhileFocused =
            preferences.getBool(QStringLiteral("FirefoxInfoExtractor_ignoreUrlBarWhileFocused"))
                .value_or(true);
        cached = read;
    }
    return *cached;
}

// JSON numbers are doubles; an integer is one without a fractional part.
std::optional<qint64> integer(const QJsonValue& value)
{
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

std::optional<QString> string(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

// Titles compare as whole strings under canonical equivalence: the same text
// in composed and decomposed form is equal. On Linux the window's title ends
// with the browser's name, which the session's page titles do not: the title
// without it matches too.
class TitleComparison {
public:
    explicit TitleComparison(const QString& title)
        : m_title(title), m_normalized(title.normalized(QString::NormalizationForm_C)),
          m_withoutSuffix(
              FirefoxInfoExtractor::titleWithoutBrowserSuffix(title).normalized(QString::NormalizationForm_C))
    {
    }
    bool matches(const QString& other) const
    {
        if (other == m_title) return true;
        // Plain ASCII is its own normal form; most titles of a session are.
        const bool ascii =
            std::all_of(other.cbegin(), other.cend(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii) return other == m_normalized || other == m_withoutSuffix;
        const QString normalized = other.normalized(QString::NormalizationForm_C);
        return normalized == m_normalized || normalized == m_withoutSuffix;
    }

private:
    QString m_title;
    QString m_normalized;
    QString m_withoutSuffix;
};

std::optional<Element> firstChildWithDOMIdentifier(const Element& element, const QString& identifier)
{
    for (const Element& child : AXUIElement::children(element))
        if (AXUIElement::domIdentifier(child) == identifier) return child;
    return std::nullopt;
}

std::optional<Element> descendantWithDOMIdentifier(const Element& element, const QString& identifier)
{
    return AXUIElement::searchDescendants(element, 0, [&identifier](const Element& candidate) {
        return AXUIElement::domIdentifier(candidate) == identifier;
    });
}

// The window's address bar: window > group > "nav-bar" > combo box >
// "urlbar-input" on macOS; on Linux the navigation toolbar is the window's
// own child and holds the address field a few panels further down.
std::optional<Element> addressBar(const Element& window)
{
    using namespace platform::ax;
    static const QString navigationBar = QStringLiteral("nav-bar");
    static const QString input = QStringLiteral("urlbar-input");
    if (const auto group = firstElementWithRole(AXUIElement::children(window), kAXGroupRole)) {
        if (const auto bar = firstChildWithDOMIdentifier(*group, navigationBar)) {
            const auto comboBox = firstElementWithRole(AXUIElement::children(*bar), kAXComboBoxRole);
            if (!comboBox) return std::nullopt;
            return firstChildWithDOMIdentifier(*comboBox, input);
        }
    }
    const auto bar = firstChildWithDOMIdentifier(window, navigationBar);
    if (!bar) return std::nullopt;
    return descendantWithDOMIdentifier(*bar, input);
}

bool isPrivateBrowsingTitle(const QString& title)
{
    static const QStringList suffixes{
        QStringLiteral("(Private Browsing)"),
        QStringLiteral("Private Browsing"),
        QStringLiteral("Privater Modus"),
    };
    for (const QString& suffix : suffixes)
        if (title.endsWith(suffix)) return true;
    // Set to an empty string, the extra suffix ends every title.
    const auto extra = FirefoxInfoExtractor::extraPrivateBrowsingSuffix();
    return extra && title.endsWith(*extra);
}

} // namespace

QString FirefoxInfoExtractor::titleWithoutBrowserSuffix(const QString& title)
{
    // What Firefox-family browsers add to a page's title in the window title
    // on Linux, private windows' first. Firefox writes an em dash, older
    // releases a hyphen.
    static const QStringList names{
        QStringLiteral("Mozilla Firefox Private Browsing"),
        QStringLiteral("Firefox Developer Edition Private Browsing"),
        QStringLiteral("Firefox Nightly Private Browsing"),
        QStringLiteral("LibreWolf Private Browsing"),
        QStringLiteral("Mozilla Firefox"),
        QStringLiteral("Firefox Developer Edition"),
        QStringLiteral("Firefox Nightly"),
        QStringLiteral("LibreWolf"),
    };
    for (const QString& name : names) {
        for (const QString& separator : {QStringLiteral(" \u2014 "), QStringLiteral(" - ")}) {
            const QString suffix = separator + name;
            if (title.endsWith(suffix)) return title.chopped(suffix.size());
        }
    }
    return title;
}

QStringList FirefoxInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("FirefoxInfoExtractor"));
}

bool FirefoxInfoExtractor::isDeveloperEdition(const std::optional<QString>& bundleIdentifier)
{
    return bundleIdentifier == QStringLiteral("org.mozilla.firefoxdeveloperedition") ||
           bundleIdentifier == QStringLiteral("firefox-developer-edition");
}

std::optional<QString> FirefoxInfoExtractor::extraPrivateBrowsingSuffix()
{
    return settings().extraPrivateBrowsingSuffix;
}

bool FirefoxInfoExtractor::ignoreUrlBarWhileFocused()
{
    return settings().ignoreUrlBarWhileFocused;
}

void FirefoxInfoExtractor::resetProcessWideSettingsForTesting()
{
    std::lock_guard lock(settingsMutex());
    cachedSettings().reset();
}

QStringList FirefoxInfoExtractor::profilesFolders()
{
    const QString home = platform::paths::homeDirectory();
    return {
        QString(home + QStringLiteral("/Library/Application Support/Firefox/Profiles")),
        // Where current Firefox creates new profiles, then the older place.
        QString(platform::paths::xdgConfigHome() + QStringLiteral("/mozilla/firefox")),
        QString(home + QStringLiteral("/.mozilla/firefox")),
        // Flathub's org.mozilla.firefox, both places.
        QString(home + QStringLiteral("/.var/app/org.mozilla.firefox/config/mozilla/firefox")),
        QString(home + QStringLiteral("/.var/app/org.mozilla.firefox/.mozilla/firefox")),
        // The Snap.
        QString(home + QStringLiteral("/snap/firefox/common/.mozilla/firefox")),
        // LibreWolf, its own package and its Flatpak.
        QString(home + QStringLiteral("/.librewolf")),
        QString(home + QStringLiteral("/.var/app/io.gitlab.librewolf-community/.librewolf")),
    };
}

QStringList FirefoxInfoExtractor::profilesIn(const QString& folder)
{
    const QDir directory(folder);
    QStringList profiles;
    auto add = [&](const QString& path, bool relative) {
        if (path.isEmpty()) return;
        const QString profile = QDir::cleanPath(relative ? directory.filePath(path) : path);
        if (!profiles.contains(profile)) profiles << profile;
    };
    // profiles.ini lists every profile, installs.ini each installation's
    // default one (which may be missing from the other file).
    const IniFile profilesIni = IniFile::read(directory.filePath(QStringLiteral("profiles.ini")));
    for (const IniFile::Section& section : profilesIni.sections) {
        if (!section.name.startsWith(QLatin1StringView("Profile"))) continue;
        add(section.value(QStringLiteral("Path")),
            section.value(QStringLiteral("IsRelative")) != QLatin1String("0"));
    }
    const IniFile installsIni = IniFile::read(directory.filePath(QStringLiteral("installs.ini")));
    for (const IniFile::Section& section : installsIni.sections) {
        const QString path = section.value(QStringLiteral("Default"));
        add(path, QDir::isRelativePath(path));
    }
    if (profilesIni.exists || installsIni.exists) return profiles;

    // A folder of profiles without a list (the macOS layout): every entry.
    const QFileInfoList entries = directory.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries)
        profiles << entry.absoluteFilePath();
    return profiles;
}

QStringList FirefoxInfoExtractor::sessionFileCandidates(const QStringList& paths)
{
    struct Dated {
        QString path;
        QDateTime modified;
    };
    QList<Dated> dated;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.exists()) continue;
        const QDateTime modified = info.lastModified();
        if (!modified.isValid()) continue;
        dated.append({path, modified});
    }
    std::stable_sort(dated.begin(), dated.end(),
                     [](const Dated& a, const Dated& b) { return a.modified > b.modified; });
    QStringList result;
    for (const Dated& entry : dated)
        result << entry.path;
    return result;
}

std::optional<QJsonObject> FirefoxInfoExtractor::lastEntry(const QJsonObject& of)
{
    const QJsonValue entries = of.value(QLatin1StringView("entries"));
    if (!entries.isArray()) return std::nullopt;
    const QJsonArray list = entries.toArray();
    if (list.isEmpty() || !list.last().isObject()) return std::nullopt;
    return list.last().toObject();
}

std::optional<QJsonObject> FirefoxInfoExtractor::currentEntryOfSelectedTab(const QJsonObject& in)
{
    const auto selected = integer(in.value(QLatin1StringView("selected")));
    const QJsonValue tabs = in.value(QLatin1StringView("tabs"));
    if (!selected || !tabs.isArray()) return std::nullopt;
    const QJsonArray list = tabs.toArray();
    const qint64 index = *selected - 1;
    if (index < 0 || index >= list.size() || !list.at(index).isObject()) return std::nullopt;
    return lastEntry(list.at(index).toObject());
}

FirefoxWindowMatch FirefoxInfoExtractor::match(const QJsonObject& window,
                                               const std::optional<QString>& windowTitle)
{
    using Kind = FirefoxWindowMatch::Kind;
    const auto current = currentEntryOfSelectedTab(window);
    const std::optional<QString> address =
        current ? string(*current, QLatin1StringView("url")) : std::nullopt;
    if (!windowTitle) return {Kind::untitled, address};

    const TitleComparison title(*windowTitle);
    if (address) {
        const auto currentTitle = string(*current, QLatin1StringView("title"));
        if (currentTitle && title.matches(*currentTitle)) return {Kind::selectedTab, address};
    }

    // Only the page each tab shows counts: its last history entry.
    const QJsonValue tabs = window.value(QLatin1StringView("tabs"));
    const QJsonArray list = tabs.isArray() ? tabs.toArray() : QJsonArray();
    for (const QJsonValue& tab : list) {
        if (!tab.isObject()) continue;
        const auto entry = lastEntry(tab.toObject());
        if (!entry || entry->isEmpty()) continue;
        const auto entryTitle = string(*entry, QLatin1StringView("title"));
        if (!entryTitle || !title.matches(*entryTitle)) continue;
        if (const auto entryAddress = string(*entry, QLatin1StringView("url")))
            return {Kind::otherTab, entryAddress};
    }
    return {Kind::noMatch, address};
}

std::optional<QString> FirefoxInfoExtractor::url(const QJsonObject& inSession,
                                                 const std::optional<QString>& windowTitle)
{
    using Kind = FirefoxWindowMatch::Kind;
    if (inSession.isEmpty()) return std::nullopt;
    const auto selectedWindow = integer(inSession.value(QLatin1StringView("selectedWindow")));
    const QJsonValue windowsValue = inSession.value(QLatin1StringView("windows"));
    if (!selectedWindow || !windowsValue.isArray()) return std::nullopt;
    const QJsonArray windows = windowsValue.toArray();
    const qint64 index = *selectedWindow - 1;
    if (index < 0 || index >= windows.size() || !windows.at(index).isObject()) return std::nullopt;

    const FirefoxWindowMatch front = match(windows.at(index).toObject(), windowTitle);
    if (front.kind != Kind::noMatch) return front.address;

    // The title may belong to another window (the session file lags behind
    // the browser's own idea of the front window).
    for (const QJsonValue& window : windows) {
        if (!window.isObject()) continue;
        const FirefoxWindowMatch other = match(window.toObject(), windowTitle);
        if (other.kind == Kind::selectedTab || other.kind == Kind::otherTab) return other.address;
    }
    return std::nullopt;
}

std::optional<QString> FirefoxInfoExtractor::urlFromSessionFileData(const QString& path,
                                                                    const QByteArray& data,
                                                                    const std::optional<QString>& windowTitle)
{
    const auto document = decodeSession(path, data);
    if (!document) return std::nullopt;
    return url(*document, windowTitle);
}

std::optional<QJsonObject> FirefoxInfoExtractor::decodeSession(const QString& path, const QByteArray& data)
{
    QByteArray json = data;
    if (path.endsWith(QLatin1StringView("jsonlz4"))) {
        auto decoded = FirefoxSessionFile::decode(data);
        if (!decoded) return std::nullopt;
        json = std::move(*decoded);
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

namespace {

// The browser rewrites its session every few seconds while pages change, and
// a sample comes every second or so: a file that has not changed is not read,
// decompressed and parsed again, and the address for a title it already gave
// is not looked for again. A broken file is remembered as broken until it
// changes.
struct DecodedSession {
    qint64 size = -1;
    QDateTime modified;
    std::optional<QJsonObject> session;
    // Answers by window title ("\0" for none), for as long as the file stays.
    QHash<QString, std::optional<QString>> addresses;
};

std::mutex& decodedMutex()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QString, DecodedSession>& decodedSessions()
{
    static QHash<QString, DecodedSession> sessions;
    return sessions;
}

// The entry of an unchanged file, or a fresh one decoded now; null when the
// file is missing or unreadable. Called with the mutex held.
DecodedSession* decodedSession(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) return nullptr;
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    auto& sessions = decodedSessions();
    const auto found = sessions.find(path);
    if (found != sessions.end() && found->size == size && found->modified == modified) return &*found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return nullptr;
    // Profiles come and go rarely; a bound keeps a long session's table small.
    if (sessions.size() >= 64) sessions.clear();
    DecodedSession& entry = sessions[path];
    entry = DecodedSession{size, modified, FirefoxInfoExtractor::decodeSession(path, data), {}};
    return &entry;
}

} // namespace

std::optional<QJsonObject> FirefoxInfoExtractor::session(const QString& path)
{
    std::lock_guard lock(decodedMutex());
    const DecodedSession* entry = decodedSession(path);
    return entry ? entry->session : std::nullopt;
}

std::optional<QString> FirefoxInfoExtractor::urlFromSessionFile(const QString& path,
                                                                const std::optional<QString>& windowTitle)
{
    std::lock_guard lock(decodedMutex());
    DecodedSession* entry = decodedSession(path);
    if (!entry || !entry->session) return std::nullopt;
    const QString key = windowTitle ? *windowTitle : QStringLiteral("\0");
    if (const auto known = entry->addresses.constFind(key); known != entry->addresses.cend()) return *known;
    const std::optional<QString> address = url(*entry->session, windowTitle);
    if (entry->addresses.size() >= 256) entry->addresses.clear();
    entry->addresses.insert(key, address);
    return address;
}

std::optional<QString>
FirefoxInfoExtractor::urlFromSessionFiles(const std::optional<QString>& bundleIdentifier,
                                          const std::optional<QString>& windowTitle)
{
    const bool developerEdition = isDeveloperEdition(bundleIdentifier);
    static const QString developerEditionMark = QStringLiteral("dev-edition");
    QStringList candidates;
    bool listed = false;
    for (const QString& folder : profilesFolders()) {
        if (!QFileInfo(folder).isDir()) continue;
        listed = true;
        for (const QString& profile : profilesIn(folder)) {
            if (profile.contains(developerEditionMark) != developerEdition) continue;
            const QString recovery = QString(profile + QStringLiteral("/sessionstore-backups/recovery.js"));
            const QString compressed = QString(recovery + QStringLiteral("onlz4"));
            if (!candidates.contains(recovery)) candidates << recovery << compressed;
        }
    }
    if (!listed) return std::nullopt;

    for (const QString& path : sessionFileCandidates(candidates)) {
        if (auto address = urlFromSessionFile(path, windowTitle)) return address;
    }
    return std::nullopt;
}

void FirefoxInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    using namespace platform::ax;

    if (ZRActivityDetails* details = activity.details(); details && details->windowTitle()) {
        if (isPrivateBrowsingTitle(*details->windowTitle())) details->setPrivateActivity(true);
    }

    if (const auto& windows = activity.accessibilityWindows()) {
        if (ZelmorLegacy::HelperPreferences::sharedInstance().advancedAccessibilityTrackingEnabled() &&
            !windows->isEmpty() && !windows->first().isNull()) {
            const auto application = AXUIElement::parent(windows->first());
            if (application && !AXUIElement::isEnhancedUserInterfaceEnabled(*application))
                AXNodeToolbox::setStringValue(QStringLiteral("1"),
                                              AccessibilityNames::axEnhancedUserInterfaceAttribute(),
                                              *application);
        }

        for (const Element& window : *windows) {
            if (window.isNull()) continue;
            if (const auto address = AXUIElement::pageAddress(window)) {
                ZRActivityDetails* details = activity.details();
                if (details) details->setDocumentPath(*address);
                return;
            }
            const auto bar = addressBar(window);
            if (!bar) continue;
            const auto text = AXUIElement::value(*bar);
            if (!text || text->isEmpty()) continue;
            // While the user types in the bar its text is not the page's address.
            if (AXUIElement::isFocused(*bar) && ignoreUrlBarWhileFocused()) continue;
            ZRActivityDetails* details = activity.details();
            if (!details) return;
            details->setDocumentPath(text->contains(QLatin1StringView("://"))
                                         ? *text
                                         : QString(QStringLiteral("http://") + *text));
            return;
        }
    }

    ZRActivityDetails* details = activity.details();
    const std::optional<QString> title = details ? details->windowTitle() : std::nullopt;
    const auto address = urlFromSessionFiles(activity.applicationBundleIdentifier(), title);
    if (address && details) details->setDocumentPath(*address);
}
