#include "tracker/extractors/WhatsAppInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "components/database/StringExtensions.h"
#include "platform/accessibility/Names.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/AccessibilityNames.h"
#include "tracker/accessibility/ElementListOperations.h"
#include "tracker/accessibility/ZRActivityAccessibility.h"

using namespace platform::ax;
using AccessibilityNames::axHeadingRole;

namespace {

// Only this identifier's application is known to have no web layout.
const QString nativeBundleIdentifier = QStringLiteral("net.whatsapp.WhatsApp");

bool isHeading(const Element& element)
{
    return AXUIElement::role(element) == axHeadingRole();
}

// The conversation's heading in the toolbar, or in the group that stands for
// the toolbar in older versions.
std::optional<QString> toolbarName(const Element& window)
{
    auto candidate = firstChildWithRole(window, kAXToolbarRole);
    if (!candidate) {
        const auto outer = firstChildWithRole(firstChildWithRole(window, kAXGroupRole), kAXGroupRole);
        const auto last =
            outer ? lastElementWithRole(AXUIElement::children(*outer), kAXGroupRole) : std::nullopt;
        candidate = firstChildWithRole(last, kAXGroupRole);
    }
    if (!candidate) return std::nullopt;
    if (AXUIElement::maxRecursionLevel() < 0) return std::nullopt;

    std::optional<Element> heading;
    if (isHeading(*candidate)) {
        heading = candidate;
    } else {
        for (const Element& child : AXUIElement::children(*candidate))
            if ((heading = AXUIElement::searchDescendants(child, 0, isHeading))) break;
    }
    if (!heading) return std::nullopt;
    const auto description = AXUIElement::axDescription(*heading);
    if (!description) return std::nullopt;
    return ZelmorDatabase::removingInvisibleControlCharacters(*description);
}

// The conversation's name in the banner of the page's main part.
std::optional<QString> webName(ZRActivity& activity, const Element& window)
{
    const QList<Element> areas = AXUIElement::webAreas(window, &activity, QPointF(60, 60));
    if (areas.isEmpty()) return std::nullopt;
    const auto group = firstChildWithRole(
        firstChildWithRole(firstChildWithRole(areas.first(), kAXGroupRole), kAXGroupRole), kAXGroupRole);
    const auto second = childAtIndex(group, 1);
    if (!second) return std::nullopt;
    const auto main = firstElementWithDOMIdentifier(AXUIElement::allChildren(AXUIElement::children(*second)),
                                                    QStringLiteral("main"));
    if (!main) return std::nullopt;
    const auto banner = firstElementWithRole(AXUIElement::children(*main), kAXGroupRole,
                                             AccessibilityNames::axLandmarkBannerRole());
    if (!banner) return std::nullopt;
    const QList<Element> buttons = elementsWithRole(AXUIElement::children(*banner), kAXButtonRole);
    if (buttons.size() < 2) return std::nullopt;
    const auto name = firstChildWithRole(firstChildWithRole(buttons.at(1), kAXGroupRole), kAXGroupRole);
    if (!name) return std::nullopt;
    const auto text = firstChildWithRole(name, kAXStaticTextRole);
    if (const auto value = text ? AXUIElement::value(*text) : std::nullopt) return value;
    return AXUIElement::axDescription(*name);
}

void write(ZRActivity& activity, const QString& name)
{
    if (ZRActivityDetails* details = activity.details()) details->setPathComponents(QStringList{name});
}

} // namespace

QStringList WhatsAppInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("WhatsAppInfoExtractor"));
}

void WhatsAppInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    const auto& windows = activity.accessibilityWindows();
    if (!windows) return;
    for (const Element& window : *windows) {
        const auto name = toolbarName(window);
        if (name && !name->isEmpty()) return write(activity, *name);
    }
    if (activity.applicationBundleIdentifier() == nativeBundleIdentifier) return;

    enableAdvancedAccessibilityForApplication(windows, activity.application(), true);
    for (const Element& window : *windows) {
        // The web layout's name is taken as it stands.
        const auto name = webName(activity, window);
        if (name && !name->isEmpty()) return write(activity, *name);
    }
}
