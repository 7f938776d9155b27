#include "tracker/extractors/SignalInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "components/database/StringExtensions.h"
#include "platform/accessibility/Names.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/AccessibilityNames.h"
#include "tracker/accessibility/ElementListOperations.h"

using namespace platform::ax;

namespace {

std::optional<QString> conversationName(ZRActivity& activity, const Element& window)
{
    const QList<Element> areas = AXUIElement::webAreas(window, &activity, QPointF(60, 60));
    if (areas.isEmpty()) return std::nullopt;
    const auto container = AXUIElement::findAppContainer(areas.first(), 0);
    const auto top = firstChildWithRole(container, kAXGroupRole);
    if (!top) return std::nullopt;

    std::optional<Element> tabs;
    for (const Element& child : AXUIElement::children(*top)) {
        const auto classes = AXUIElement::domClassList(child);
        if (classes && classes->contains(QStringLiteral("NavTabs__Container"))) {
            tabs = child;
            break;
        }
    }
    if (!tabs) return std::nullopt;
    const auto panel = firstElementWithRole(AXUIElement::children(*tabs), kAXGroupRole,
                                            AccessibilityNames::axTabPanelRole());
    const auto inner = childAtIndex(childAtIndex(panel, 1), 1);
    const auto header = firstChildWithRole(
        firstChildWithRole(firstChildWithRole(inner, kAXGroupRole), kAXGroupRole), kAXGroupRole);
    const auto details = childAtIndex(header, 1);
    const auto text = firstChildWithRole(
        firstChildWithRole(firstChildWithRole(details, kAXButtonRole), kAXGroupRole), kAXStaticTextRole);
    const auto value = text ? AXUIElement::value(*text) : std::nullopt;
    if (!value) return std::nullopt;
    return ZelmorDatabase::removingInvisibleControlCharacters(*value);
}

} // namespace

QStringList SignalInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("SignalInfoExtractor"));
}

void SignalInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    const auto& windows = activity.accessibilityWindows();
    if (!windows) return;
    for (const Element& window : *windows) {
        const auto name = conversationName(activity, window);
        if (!name || name->isEmpty()) continue;
        if (ZRActivityDetails* details = activity.details()) details->setPathComponents(QStringList{*name});
        return;
    }
}
