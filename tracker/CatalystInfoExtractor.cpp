#include "tracker/CatalystInfoExtractor.h"

#include "components/database/StringExtensions.h"
#include "platform/accessibility/Names.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/AccessibilityNames.h"

using platform::ax::Element;
using platform::ax::kAXGroupRole;

namespace {

std::optional<QString> headingTitle(const Element& window)
{
    static const QString iOSContentGroup = QStringLiteral("iOSContentGroup");
    const QList<Element> children = AXUIElement::children(window);
    if (children.isEmpty() || AXUIElement::subrole(children.first()) != iOSContentGroup) return std::nullopt;

    const auto g1 = firstElementWithRole(children, kAXGroupRole);
    if (!g1) return std::nullopt;
    const auto g2 = firstElementWithRole(AXUIElement::children(*g1), kAXGroupRole);
    if (!g2) return std::nullopt;
    const auto g3 = firstElementWithRole(AXUIElement::children(*g2), kAXGroupRole);
    if (!g3) return std::nullopt;
    const auto heading =
        firstElementWithRole(AXUIElement::children(*g3), AccessibilityNames::axHeadingRole());
    if (!heading) return std::nullopt;

    const auto description = AXUIElement::axDescription(*heading);
    if (!description || description->isEmpty()) return std::nullopt;
    return description;
}

} // namespace

void CatalystInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    const auto& windows = activity.accessibilityWindows();
    ZRActivityDetails* details = activity.details();
    if (!windows || !details) return;

    if (const auto& title = details->windowTitle()) {
        const auto& application = activity.application();
        if (!application || application->localizedName.isEmpty()) return;
        if (*title != ZelmorDatabase::removingInvisibleControlCharacters(application->localizedName)) return;
    }

    for (const Element& window : *windows) {
        if (const auto title = headingTitle(window)) {
            details->setWindowTitle(ZelmorDatabase::removingInvisibleControlCharacters(*title));
            return;
        }
    }
}
