#include "tracker/accessibility/AXUIElement.h"

#include "components/legacy/HelperPreferences.h"
#include "platform/accessibility/DocumentAddress.h"
#include "platform/accessibility/Names.h"
#include "platform/foundation/UserDefaults.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXNodeToolbox.h"
#include "tracker/accessibility/AccessibilityNames.h"

#include <algorithm>
#include <climits>
#include <mutex>

using namespace platform::ax;
using AccessibilityNames::axWebAreaRole;

namespace AXUIElement {

namespace {

// The web-area probe climbs at most this many ancestors.
constexpr int maxWebAreaAncestors = 99;

struct ProcessWideSettings {
    std::mutex mutex;
    std::optional<int> maxRecursionLevel;
    std::optional<bool> fakeVoiceOverManualAccessibility;
    std::function<void()> hintHandler;
};

ProcessWideSettings& settings()
{
    static ProcessWideSettings s;
    return s;
}

void enqueueAdvancedAccessibilityHint()
{
    std::function<void()> handler;
    {
        std::lock_guard lock(settings().mutex);
        handler = settings().hintHandler;
    }
    if (handler) handler();
}

void appendPair(QStringList& pairs, const char* key, const std::optional<QString>& value)
{
    if (!value || value->isEmpty()) return;
    pairs << QString(QLatin1String(key) + QStringLiteral("='") + *value + QLatin1Char('\''));
}

} // namespace

int maxRecursionLevel()
{
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    if (!s.maxRecursionLevel) {
        const auto stored = ZelmorLegacy::HelperPreferences::sharedInstance().getInt(
            QStringLiteral("AXUIElement_maxRecursionLevel"));
        s.maxRecursionLevel = stored ? int(std::clamp<qint64>(*stored, INT_MIN, INT_MAX)) : 10;
    }
    return *s.maxRecursionLevel;
}

bool fakeVoiceOverManualAccessibilityEnabled()
{
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    if (!s.fakeVoiceOverManualAccessibility) {
        s.fakeVoiceOverManualAccessibility =
            ZelmorLegacy::HelperPreferences::sharedInstance()
                .getBool(QStringLiteral("fakeVoiceOverEnabled_shouldSetManualAccessibility"))
                .value_or(false);
    }
    return *s.fakeVoiceOverManualAccessibility;
}

void resetProcessWideSettingsForTesting()
{
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    s.maxRecursionLevel.reset();
    s.fakeVoiceOverManualAccessibility.reset();
}

void setAdvancedAccessibilityHintHandler(std::function<void()> enqueueForNotification)
{
    std::lock_guard lock(settings().mutex);
    settings().hintHandler = std::move(enqueueForNotification);
}

Elements elements(const Element& element, const QString& forAttribute)
{
    const auto value = AXNodeToolbox::valueOfAttribute(forAttribute, element);
    if (!value) return {};
    return value->toElements().value_or(Elements());
}

std::optional<QString> string(const Element& element, const QString& forAttribute)
{
    return AXNodeToolbox::stringValueOfAttribute(forAttribute, element);
}

std::optional<QString> nsString(const Element& element, const QString& forAttribute)
{
    return string(element, forAttribute);
}

bool boolean(const Element& element, const QString& forAttribute)
{
    const auto value = AXNodeToolbox::valueOfAttribute(forAttribute, element);
    return value && value->toBool().value_or(false);
}

std::optional<Element> asElement(const std::optional<Value>& value)
{
    return value ? value->toElement() : std::nullopt;
}

Elements children(const Element& element)
{
    return elements(element, kAXChildrenAttribute);
}

Elements windows(const Element& element)
{
    return elements(element, kAXWindowsAttribute);
}

Elements selectedRows(const Element& element)
{
    return elements(element, kAXSelectedRowsAttribute);
}

Elements childrenInNavigationOrder(const Element& element)
{
    return elements(element, AccessibilityNames::axChildrenInNavigationOrderAttribute());
}

std::optional<QString> role(const Element& element)
{
    return string(element, kAXRoleAttribute);
}

std::optional<QString> subrole(const Element& element)
{
    return string(element, kAXSubroleAttribute);
}

std::optional<QString> identifier(const Element& element)
{
    return string(element, kAXIdentifierAttribute);
}

std::optional<QString> title(const Element& element)
{
    return string(element, kAXTitleAttribute);
}

std::optional<QString> value(const Element& element)
{
    return string(element, kAXValueAttribute);
}

std::optional<QString> axDescription(const Element& element)
{
    return string(element, kAXDescriptionAttribute);
}

std::optional<QString> help(const Element& element)
{
    return string(element, kAXHelpAttribute);
}

std::optional<QString> roleDescription(const Element& element)
{
    return string(element, kAXRoleDescriptionAttribute);
}

std::optional<QString> document(const Element& element)
{
    return string(element, kAXDocumentAttribute);
}

std::optional<QString> pageAddress(const Element& window)
{
    auto address = document(window);
    if (!address || address->isEmpty() || platform::ax::isBrowserInterfaceDocument(*address))
        return std::nullopt;
    return address;
}

std::optional<QString> domIdentifier(const Element& element)
{
    return string(element, AccessibilityNames::axDOMIdentifierAttribute());
}

std::optional<QStringList> domClassList(const Element& element)
{
    const auto value =
        AXNodeToolbox::valueOfAttribute(AccessibilityNames::axDOMClassListAttribute(), element);
    return value ? value->toStrings() : std::nullopt;
}

bool isFocused(const Element& element)
{
    return boolean(element, kAXFocusedAttribute);
}

bool isEnhancedUserInterfaceEnabled(const Element& element)
{
    return boolean(element, AccessibilityNames::axEnhancedUserInterfaceAttribute());
}

std::optional<Element> parent(const Element& element)
{
    return asElement(AXNodeToolbox::valueOfAttribute(kAXParentAttribute, element));
}

bool isWebArea(const Element& element)
{
    return role(element) == axWebAreaRole();
}

Elements allChildren(const Elements& of)
{
    Elements all;
    for (const Element& element : of)
        all += children(element);
    return all;
}

std::optional<Element> searchDescendants(const Element& element, int level,
                                         const std::function<bool(const Element&)>& predicate)
{
    // The limit is read once per search and passed down, not per element.
    const int limit = maxRecursionLevel();
    const std::function<std::optional<Element>(const Element&, int)> search =
        [&](const Element& e, int l) -> std::optional<Element> {
        if (l + 1 > limit) return std::nullopt;
        if (predicate(e)) return e;
        for (const Element& child : children(e))
            if (auto found = search(child, l + 1)) return found;
        return std::nullopt;
    };
    return search(element, level);
}

std::optional<Element> findAppContainer(const Element& element, int level)
{
    const int limit = maxRecursionLevel();
    Element current = element;
    for (int l = level;; ++l) {
        if (l > limit) return std::nullopt;
        if (domIdentifier(current) == QLatin1String("app-container")) return current;
        const Elements kids = children(current);
        if (kids.isEmpty()) return std::nullopt;
        current = kids.first();
    }
}

Elements webAreas(const Element& window, ZRActivity* activity, QPointF probeOffset)
{
    Elements scrollAreas;
    for (const Element& child : children(window))
        if (role(child) == kAXScrollAreaRole) scrollAreas << child;
    Elements result;
    for (const Element& candidate : allChildren(scrollAreas))
        if (role(candidate) == axWebAreaRole()) result << candidate;

    // Where the tree says which document the window shows (AT-SPI's browsers
    // and Electron windows), that one rather than whatever lies under the probe.
    if (result.isEmpty()) {
        if (const auto embedded =
                asElement(AXNodeToolbox::valueOfAttribute(kAXEmbeddedDocumentAttribute, window));
            embedded && role(*embedded) == axWebAreaRole())
            result << *embedded;
    }

    if (result.isEmpty()) {
        const auto application = parent(window);
        if (!application) return {};
        const QPointF origin = AXNodeToolbox::originOfUIElement(window);
        const auto hit = application->elementAtPosition(float(origin.x() + probeOffset.x()),
                                                        float(origin.y() + probeOffset.y()));
        if (!hit.ok() || hit.value.isNull()) return {};
        if (role(hit.value) == axWebAreaRole()) {
            result << hit.value;
        } else {
            Element current = hit.value;
            for (int step = 0; step < maxWebAreaAncestors; ++step) {
                const auto up = parent(current);
                if (!up) break;
                if (role(*up) == axWebAreaRole()) {
                    result << *up;
                    break;
                }
                current = *up;
            }
        }
    }

    ZRActivityDetails* details = activity ? activity->details() : nullptr;
    if (details && !details->windowTitle() && !result.isEmpty()) {
        for (const Element& area : result) {
            const auto areaTitle = title(area);
            if (areaTitle && !areaTitle->isEmpty()) {
                details->setWindowTitle(*areaTitle);
                break;
            }
        }
    }
    return result;
}

void enableAdvancedAccessibility(const Element& application, const QString& bundleIdentifier,
                                 bool writeVoiceOverDefault)
{
    if (!ZelmorLegacy::HelperPreferences::sharedInstance().advancedAccessibilityTrackingEnabled()) return;
    // The other platform's per-application "voiceOverOnOffKey" has no
    // counterpart on Linux: browser engines and toolkits build their trees when
    // the desktop's accessibility is on, which is what enhanced accessibility
    // of the application element switches.
    Q_UNUSED(bundleIdentifier);
    Q_UNUSED(writeVoiceOverDefault);
    setEnhancedUserInterfaceIfNeeded(application, false);
}

void setEnhancedUserInterfaceIfNeeded(const Element& application, bool changed)
{
    if (!changed && isEnhancedUserInterfaceEnabled(application)) return;
    enqueueAdvancedAccessibilityHint();
    AXNodeToolbox::setStringValue(QStringLiteral("1"), AccessibilityNames::axEnhancedUserInterfaceAttribute(),
                                  application);
    if (fakeVoiceOverManualAccessibilityEnabled())
        AXNodeToolbox::setNumberValue(Number::boolean(true),
                                      AccessibilityNames::axManualAccessibilityAttribute(), application);
}

QString shortDescription(const Element& element)
{
    QStringList pairs;
    const auto elementRole = role(element);
    appendPair(pairs, "role", elementRole);
    appendPair(pairs, "subrole", subrole(element));
    if (elementRole == kAXWindowRole) appendPair(pairs, "document", document(element));
    appendPair(pairs, "title", title(element));
    appendPair(pairs, "help", help(element));
    appendPair(pairs, "label", axDescription(element));
    appendPair(pairs, "value", value(element));
    appendPair(pairs, "identifier", identifier(element));
    appendPair(pairs, "domIdentifier", domIdentifier(element));
    const auto classes = domClassList(element);
    appendPair(pairs, "domClassList",
               classes ? std::optional<QString>(classes->join(QStringLiteral(", "))) : std::nullopt);
    appendPair(pairs, "selected",
               boolean(element, kAXSelectedAttribute) ? std::optional<QString>(QStringLiteral("true"))
                                                      : std::nullopt);
    return pairs.join(QLatin1Char(' '));
}

QString treeDescription(const Element& element)
{
    QStringList lines;
    const Elements kids = children(element);
    for (qsizetype i = 0; i < kids.size(); ++i) {
        const QString prefix = QStringLiteral("|\t(%1) ").arg(i);
        for (const QString& line : treeDescription(kids[i]).split(QLatin1Char('\n')))
            lines << QString(prefix + line);
    }
    return QString(shortDescription(element) + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
}

} // namespace AXUIElement

std::optional<platform::ax::Element> firstElementWithRole(const QList<platform::ax::Element>& elements,
                                                          const QString& role)
{
    for (const auto& element : elements)
        if (AXUIElement::role(element) == role) return element;
    return std::nullopt;
}

QStringList windowTitles(const QList<platform::workspace::RunningApplicationHandle>& ofApplications)
{
    QStringList titles;
    for (const auto& application : ofApplications) {
        if (!application) continue;
        const Element element = Element::application(application->processIdentifier);
        for (const Element& window : AXUIElement::windows(element)) {
            const auto windowTitle = AXUIElement::title(window);
            if (windowTitle && !windowTitle->isEmpty()) titles << *windowTitle;
        }
    }
    return titles;
}
