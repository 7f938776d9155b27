#include "tracker/extractors/SkypeInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "components/legacy/HelperPreferences.h"
#include "platform/accessibility/Names.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/AccessibilityNames.h"
#include "tracker/accessibility/ElementListOperations.h"
#include "tracker/accessibility/ZRActivityAccessibility.h"

using namespace platform::ax;

namespace {

// The contact button of a one-to-one chat: its help is the contact's name and
// its description that name followed by at least two more comma-separated parts.
std::optional<QString> buttonName(const Element& header)
{
    for (const Element& child : AXUIElement::children(header)) {
        if (AXUIElement::role(child) != kAXButtonRole) continue;
        const auto help = AXUIElement::help(child);
        if (!help || help->isEmpty()) continue;
        const auto description = AXUIElement::axDescription(child);
        if (!description || !description->startsWith(*help)) continue;
        if (description->split(QLatin1Char(',')).size() < 3) continue;
        return help;
    }
    return std::nullopt;
}

std::optional<QString> headingName(const Element& header)
{
    const auto heading = firstChildWithRole(header, AccessibilityNames::axHeadingRole());
    const auto title = heading ? AXUIElement::title(*heading) : std::nullopt;
    if (title && !title->isEmpty()) return title;
    return std::nullopt;
}

// A group chat: the first button whose help equals the text it shows.
std::optional<QString> secondGroupName(const Element& header)
{
    const auto group = firstChildWithRole(header, kAXGroupRole);
    if (!group) return std::nullopt;
    for (const Element& child : AXUIElement::children(*group)) {
        if (AXUIElement::role(child) != kAXButtonRole) continue;
        const auto help = AXUIElement::help(child);
        const auto text = firstChildWithRole(firstChildWithRole(child, kAXGroupRole), kAXStaticTextRole);
        const auto shown = text ? AXUIElement::value(*text) : std::nullopt;
        if (help != shown) continue;
        if (help && !help->isEmpty()) return help;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> conversationName(ZRActivity& activity, const Element& window)
{
    const QList<Element> areas = AXUIElement::webAreas(window, &activity, QPointF(60, 60));
    if (areas.isEmpty()) return std::nullopt;
    const auto header = firstChildWithRole(firstChildWithRole(areas.first(), kAXGroupRole), kAXGroupRole);
    if (!header) return std::nullopt;
    if (auto name = buttonName(*header)) return name;
    if (auto name = headingName(*header)) return name;
    return secondGroupName(*header);
}

} // namespace

QStringList SkypeInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("SkypeInfoExtractor"));
}

void SkypeInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    const auto enabled = ZelmorLegacy::HelperPreferences::sharedInstance().getBool(
        QStringLiteral("SkypeInfoExtractorEnabled"));
    if (enabled == false) return;

    const auto& windows = activity.accessibilityWindows();
    if (!windows) return;
    enableAdvancedAccessibilityForApplication(windows, activity.application(), true);
    for (const Element& window : *windows) {
        const auto name = conversationName(activity, window);
        if (!name) continue;
        if (ZRActivityDetails* details = activity.details()) details->setPathComponents(QStringList{*name});
        return;
    }
}
