#include "tracker/extractors/AmazonChimeInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "platform/accessibility/Names.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/ElementListOperations.h"

using namespace platform::ax;

QStringList AmazonChimeInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("AmazonChimeInfoExtractor"));
}

void AmazonChimeInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    const auto& windows = activity.accessibilityWindows();
    if (!windows) return;
    for (const Element& window : *windows) {
        const auto pane = firstChildWithRole(firstChildWithRole(window, kAXSplitGroupRole), kAXGroupRole);
        if (!pane) continue;
        for (const QString& text :
             values(elementsWithRole(AXUIElement::children(*pane), kAXStaticTextRole))) {
            if (text.isEmpty()) continue;
            if (ZRActivityDetails* details = activity.details())
                details->setPathComponents(QStringList{text});
            return;
        }
    }
}
