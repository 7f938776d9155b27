#include "tracker/extractors/NotionInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "platform/accessibility/Names.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/ElementListOperations.h"
#include "tracker/accessibility/ZRActivityAccessibility.h"

using namespace platform::ax;

namespace {

const QString kAXLinkRole = QStringLiteral("AXLink");

std::optional<Element> thirdGroupDown(const std::optional<Element>& element)
{
    return firstChildWithRole(firstChildWithRole(firstChildWithRole(element, kAXGroupRole), kAXGroupRole),
                              kAXGroupRole);
}

// The entries of the page's top row; empty texts are entries too.
QStringList entryRow(ZRActivity& activity, const Element& window)
{
    const QList<Element> areas = AXUIElement::webAreas(window, &activity, QPointF(60, 60));
    if (areas.isEmpty()) return {};
    const auto top = thirdGroupDown(areas.first());
    if (!top) return {};
    const QList<Element> groups = elementsWithRole(AXUIElement::children(*top), kAXGroupRole);
    if (groups.size() < 2) return {};
    const auto row = thirdGroupDown(groups.at(1));
    if (!row) return {};

    QStringList entries;
    for (const Element& item : AXUIElement::children(*row)) {
        const auto role = AXUIElement::role(item);
        std::optional<QString> entry;
        if (role == kAXButtonRole) {
            entry = AXUIElement::title(item);
        } else if (role == kAXGroupRole) {
            const auto link = firstChildWithRole(item, kAXLinkRole);
            entry = link ? AXUIElement::axDescription(*link) : std::nullopt;
        }
        if (entry) entries << *entry;
    }
    return entries;
}

} // namespace

QStringList NotionInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("NotionInfoExtractor"));
}

void NotionInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    const auto& windows = activity.accessibilityWindows();
    if (!windows) return;
    enableAdvancedAccessibilityForApplication(windows, activity.application(), true);
    for (const Element& window : *windows) {
        const QStringList entries = entryRow(activity, window);
        if (entries.isEmpty()) continue;
        if (ZRActivityDetails* details = activity.details()) details->setPathComponents(entries);
        return;
    }

    ZRActivityDetails* details = activity.details();
    if (details && details->windowTitle() && !details->documentPath())
        details->setDocumentPath(details->windowTitle());
}
