#include "tracker/extractors/GitHubDesktopInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "platform/accessibility/Names.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/ElementListOperations.h"
#include "tracker/accessibility/ZRActivityAccessibility.h"

using namespace platform::ax;

namespace {

std::optional<QString> toolbarButtonText(ZRActivity& activity, const Element& window)
{
    const QList<Element> areas = AXUIElement::webAreas(window, &activity, QPointF(60, 60));
    if (areas.isEmpty()) return std::nullopt;
    const auto top = firstChildWithRole(
        firstChildWithRole(firstChildWithRole(areas.first(), kAXGroupRole), kAXGroupRole), kAXGroupRole);
    if (!top) return std::nullopt;
    const auto contents =
        firstElementWithDOMIdentifier(AXUIElement::children(*top), QStringLiteral("desktop-app-contents"));
    if (!contents) return std::nullopt;
    const auto toolbar = firstElementWithDOMIdentifier(AXUIElement::children(*contents),
                                                       QStringLiteral("desktop-app-toolbar"));
    if (!toolbar) return std::nullopt;

    std::optional<Element> toolbarButton;
    for (const Element& child : AXUIElement::children(*toolbar)) {
        const auto classes = AXUIElement::domClassList(child);
        if (classes && classes->contains(QStringLiteral("toolbar-button"))) {
            toolbarButton = child;
            break;
        }
    }
    const auto group = firstChildWithRole(firstChildWithRole(toolbarButton, kAXButtonRole), kAXGroupRole);
    if (!group) return std::nullopt;
    const auto text = firstChildWithRole(lastElementWithRole(AXUIElement::children(*group), kAXGroupRole),
                                         kAXStaticTextRole);
    const auto value = text ? AXUIElement::value(*text) : std::nullopt;
    if (!value || value->isEmpty()) return std::nullopt;
    return value;
}

} // namespace

QStringList GitHubDesktopInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("GitHubDesktopInfoExtractor"));
}

void GitHubDesktopInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    const auto& windows = activity.accessibilityWindows();
    if (!windows) return;
    enableAdvancedAccessibilityForApplication(windows, activity.application(), true);
    // Every window is read; the last one with a text wins.
    for (const Element& window : *windows) {
        const auto text = toolbarButtonText(activity, window);
        if (!text) continue;
        if (ZRActivityDetails* details = activity.details()) details->setPathComponents(QStringList{*text});
    }
}
