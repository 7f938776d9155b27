#include "tracker/calls/RunningCallDetector.h"

#include "components/database/StringExtensions.h"
#include "components/legacy/StringFunctions.h"
#include "platform/accessibility/Names.h"
#include "platform/foundation/SystemInfo.h"
#include "platform/workspace/Workspace.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/AccessibilityNames.h"
#include "tracker/accessibility/ZRActivityAccessibility.h"

namespace {

using platform::ax::Element;
using Elements = QList<platform::ax::Element>;

const QString teamsBundleIdentifier = QStringLiteral("com.microsoft.teams");
const QString newTeamsBundleIdentifier = QStringLiteral("com.microsoft.teams2");
const QString faceTimeBundleIdentifier = QStringLiteral("com.apple.FaceTime");

// The applications whose windows give a meeting title, by reader. Each
// identifier is looked for inside a candidate's identifier, reader by reader
// in this order. "macOS": the macOS bundle identifier; the Linux rows name
// the package of the desktop entry, Flathub or the Snap Store. Teams' reader
// stays with the macOS clients: no Linux client shows their layout.
enum class MeetingReader { slackHuddle, teams, skype };
struct MeetingApplication {
    MeetingReader reader;
    const char* identifier;
    const char* source;
};
const MeetingApplication meetingApplications[] = {
    {MeetingReader::slackHuddle, "com.tinyspeck.slackmacgap", "macOS"},
    {MeetingReader::slackHuddle, "com.slack.Slack", "Flathub"},
    {MeetingReader::slackHuddle, "slack_slack", "Snap Store slack"},
    {MeetingReader::slackHuddle, "slack", "Slack's .deb and .rpm: slack.desktop"},
    {MeetingReader::teams, "com.microsoft.teams", "macOS (also com.microsoft.teams2)"},
    {MeetingReader::skype, "com.skype.skype", "macOS"},
    {MeetingReader::skype, "skypeforlinux", "Microsoft's .deb skypeforlinux (Snap: skype_skypeforlinux)"},
    {MeetingReader::skype, "com.skype.Client", "Flathub"},
};

QStringList meetingApplicationIdentifiers(MeetingReader reader)
{
    QStringList identifiers;
    for (const MeetingApplication& application : meetingApplications) {
        if (application.reader == reader) identifiers << QString::fromUtf8(application.identifier);
    }
    return identifiers;
}

bool isMeetingApplication(const QString& bundleIdentifier, MeetingReader reader)
{
    for (const MeetingApplication& application : meetingApplications) {
        if (application.reader == reader && bundleIdentifier.contains(QLatin1String(application.identifier)))
            return true;
    }
    return false;
}

std::optional<QRegularExpression> compiled(const QString& pattern)
{
    QRegularExpression expression = ZelmorLegacy::regularExpression(pattern);
    if (!expression.isValid()) return std::nullopt;
    return expression;
}

bool hasRole(const Element& element, const QString& role)
{
    return AXUIElement::role(element) == role;
}

// The first of the element's children whose role is exactly the role.
std::optional<Element> firstChildWithRole(const std::optional<Element>& element, const QString& role)
{
    if (!element) return std::nullopt;
    return firstElementWithRole(AXUIElement::children(*element), role);
}

// The first element with the role at or below one of the children, child by
// child, within the search's depth limit; the element itself when it has the role.
std::optional<Element> searchBelow(const Element& element, const QString& role)
{
    if (AXUIElement::maxRecursionLevel() < 0) return std::nullopt;
    if (hasRole(element, role)) return element;
    for (const Element& child : AXUIElement::children(element)) {
        if (auto found = AXUIElement::searchDescendants(
                child, 0, [&role](const Element& e) { return hasRole(e, role); }))
            return found;
    }
    return std::nullopt;
}

bool isMatch(const std::optional<QRegularExpression>& expression, const QString& text)
{
    return expression && ZelmorLegacy::matches(text, *expression);
}

// The string values of the static texts among the elements, without the
// direction marks FaceTime wraps names in, empty ones dropped.
QStringList staticTexts(const Elements& elements)
{
    QStringList texts;
    for (const Element& element : elements) {
        if (!hasRole(element, platform::ax::kAXStaticTextRole)) continue;
        std::optional<QString> value = AXUIElement::value(element);
        if (!value) continue;
        value->remove(QChar(0x202A)).remove(QChar(0x202C));
        if (!value->isEmpty()) texts.append(*value);
    }
    return texts;
}

bool showsRunningCallTime(const QStringList& texts)
{
    const auto& expression = RunningCallDetector::callDurationExpression();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const QString& text) { return isMatch(expression, text); });
}

std::optional<QString> slackHuddleTitle()
{
    const auto& expression = RunningCallDetector::meetingWindowTitleExpression();
    if (!expression) return std::nullopt;
    QList<platform::workspace::RunningApplicationHandle> applications;
    for (const QString& identifier : meetingApplicationIdentifiers(MeetingReader::slackHuddle))
        applications +=
            platform::workspace::Workspace::shared().runningApplicationsWithBundleIdentifier(identifier);
    for (const QString& title : windowTitles(applications)) {
        const auto match = ZelmorLegacy::firstMatch(title, *expression);
        if (match && match->lastCapturedIndex() >= 1) return match->captured(1);
    }
    return std::nullopt;
}

std::optional<QString> skypeConversationTitle(const ZRActivity* activity)
{
    if (!activity) return std::nullopt;
    const auto& bundleIdentifier = activity->applicationBundleIdentifier();
    if (!bundleIdentifier || !isMeetingApplication(*bundleIdentifier, MeetingReader::skype))
        return std::nullopt;
    const ZRActivityDetails* details = activity->details();
    if (!details || !details->pathComponents()) return std::nullopt;
    return details->pathComponents()->join(ZelmorDatabase::visualPathComponentDelimiter());
}

// Classic Teams: window, web area, its first group (the call window's body),
// and below it a toolbar with the call's running time.
bool classicTeamsShowsCallControls(const Elements& windows)
{
    for (const Element& window : windows) {
        const auto webArea = firstChildWithRole(window, AccessibilityNames::axWebAreaRole());
        const auto group = firstChildWithRole(webArea, platform::ax::kAXGroupRole);
        if (!group || AXUIElement::domIdentifier(*group) != QStringLiteral("child-window-body")) continue;
        const auto toolbar = searchBelow(*group, platform::ax::kAXToolbarRole);
        if (!toolbar) continue;
        for (const Element& child : AXUIElement::children(*toolbar)) {
            if (AXUIElement::domIdentifier(child) == QStringLiteral("call-duration-custom") ||
                AXUIElement::subrole(child) == AccessibilityNames::axApplicationTimerRole())
                return true;
        }
    }
    return false;
}

// New Teams: window, three groups, the browser view, its web area, three
// groups; below each of their children three groups and a toolbar whose
// children hold the call's running time.
bool newTeamsShowsCallControls(const Elements& windows)
{
    const QString& group = platform::ax::kAXGroupRole;
    for (const Element& window : windows) {
        const auto g3 =
            firstChildWithRole(firstChildWithRole(firstChildWithRole(window, group), group), group);
        if (!g3) continue;
        std::optional<Element> browserView;
        for (const Element& child : AXUIElement::children(*g3)) {
            const auto classes = AXUIElement::domClassList(child);
            if (classes && classes->contains(QStringLiteral("BrowserView"))) {
                browserView = child;
                break;
            }
        }
        if (!browserView) continue;
        const auto webArea = firstChildWithRole(browserView, AccessibilityNames::axWebAreaRole());
        const auto h3 =
            firstChildWithRole(firstChildWithRole(firstChildWithRole(webArea, group), group), group);
        if (!h3) continue;
        for (const Element& k : AXUIElement::children(*h3)) {
            const auto m3 =
                firstChildWithRole(firstChildWithRole(firstChildWithRole(k, group), group), group);
            const auto toolbar = firstChildWithRole(m3, platform::ax::kAXToolbarRole);
            if (!toolbar) continue;
            for (const Element& control : AXUIElement::children(*toolbar)) {
                for (const Element& part : AXUIElement::children(control)) {
                    if (AXUIElement::subrole(part) == AccessibilityNames::axApplicationTimerRole())
                        return true;
                }
            }
        }
    }
    return false;
}

} // namespace

const std::optional<QRegularExpression>& RunningCallDetector::meetingWindowTitleExpression()
{
    static const std::optional<QRegularExpression> expression =
        compiled(QStringLiteral("^.* \\| (.+) \\| (\\d?\\d?:?\\d\\d:\\d\\d)$"));
    return expression;
}

const std::optional<QRegularExpression>& RunningCallDetector::callDurationExpression()
{
    static const std::optional<QRegularExpression> expression =
        compiled(QStringLiteral("^\\d?\\d?:?\\d?\\d:\\d\\d(\\s.+)?$"));
    return expression;
}

std::optional<QString> RunningCallDetector::meetingTitle(const QString& bundleIdentifier,
                                                         const ZRActivity* activity)
{
    if (isMeetingApplication(bundleIdentifier, MeetingReader::slackHuddle)) return slackHuddleTitle();
    if (isMeetingApplication(bundleIdentifier, MeetingReader::teams))
        return microsoftTeamsMeetingTitle(activity);
    if (isMeetingApplication(bundleIdentifier, MeetingReader::skype)) return skypeConversationTitle(activity);
    return std::nullopt;
}

std::optional<QString> RunningCallDetector::microsoftTeamsMeetingTitle(const ZRActivity* activity)
{
    if (!activity || !activity->accessibilityWindows() || !activity->applicationBundleIdentifier())
        return std::nullopt;
    const Elements& windows = *activity->accessibilityWindows();
    const QString& bundleIdentifier = *activity->applicationBundleIdentifier();
    bool showsCallControls = false;
    if (bundleIdentifier == teamsBundleIdentifier) {
        enableAdvancedAccessibilityForApplication(activity->accessibilityWindows(), activity->application(),
                                                  true);
        showsCallControls = classicTeamsShowsCallControls(windows);
    } else if (bundleIdentifier == newTeamsBundleIdentifier) {
        showsCallControls = newTeamsShowsCallControls(windows);
    }
    if (!showsCallControls) return std::nullopt;

    const ZRActivityDetails* details = activity->details();
    if (!details || !details->windowTitle()) return std::nullopt;
    QString title = *details->windowTitle();
    title.remove(QStringLiteral(" | Microsoft Teams"));
    if (title.isEmpty()) return std::nullopt;
    return title;
}

std::optional<QString> RunningCallDetector::faceTimeMeetingTitle()
{
    const auto applications =
        platform::workspace::Workspace::shared().runningApplicationsWithBundleIdentifier(
            faceTimeBundleIdentifier);
    for (const QString& title : windowTitles(applications)) {
        // The application's own name alone is no call's title.
        if (title.split(QLatin1Char(' ')).size() >= 3) return title;
    }
    return std::nullopt;
}

std::optional<QString>
RunningCallDetector::faceTimeCallBannerTitle(const platform::workspace::RunningApplication& application)
{
    const bool banner = platform::SystemInfo::isOperatingSystemAtLeast({11, 0, 0});
    const Element element = Element::application(application.processIdentifier);
    for (const Element& window : AXUIElement::windows(element)) {
        const auto title =
            banner ? faceTimeTitleFromCallBanner(window) : faceTimeTitleFromFaceTimeWindow(window);
        if (title) return title;
    }
    return std::nullopt;
}

std::optional<QString> RunningCallDetector::faceTimeTitleFromCallBanner(const platform::ax::Element& window)
{
    const auto scrollArea = searchBelow(window, platform::ax::kAXScrollAreaRole);
    const auto opaqueGroup = firstChildWithRole(scrollArea, QStringLiteral("AXOpaqueProviderGroup"));
    const auto group = firstChildWithRole(opaqueGroup, platform::ax::kAXGroupRole);
    if (!group) return std::nullopt;
    const Elements elements = AXUIElement::children(*group);

    const QStringList texts = staticTexts(elements);
    if (texts.isEmpty() || !showsRunningCallTime(texts)) return std::nullopt;
    for (const Element& element : elements) {
        if (!hasRole(element, platform::ax::kAXButtonRole)) continue;
        const auto description = AXUIElement::axDescription(element);
        if (description && description->toLower().contains(QStringLiteral("facetime"))) return texts.first();
    }
    return std::nullopt;
}

std::optional<QString>
RunningCallDetector::faceTimeTitleFromFaceTimeWindow(const platform::ax::Element& window)
{
    if (AXUIElement::identifier(window) != QStringLiteral("FaceTimeWindow")) return std::nullopt;
    const QStringList texts = staticTexts(AXUIElement::children(window));
    if (texts.isEmpty() || !showsRunningCallTime(texts)) return std::nullopt;
    return texts.first();
}
