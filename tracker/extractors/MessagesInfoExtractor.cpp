#include "tracker/extractors/MessagesInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "components/legacy/StringFunctions.h"
#include "platform/accessibility/Names.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/ElementListOperations.h"

using namespace platform::ax;

QStringList MessagesInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("MessagesInfoExtractor"));
}

const QRegularExpression& MessagesInfoExtractor::titleExpression()
{
    static const QRegularExpression expression = [] {
        QRegularExpression compiled = ZelmorLegacy::regularExpression(QStringLiteral("^(.+) \\(\\d+ .+\\)$"));
        if (!compiled.isValid()) qFatal("%s: the title expression does not compile", __FILE__);
        return compiled;
    }();
    return expression;
}

void MessagesInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (details && details->windowTitle())
        details->setWindowTitle(ZelmorLegacy::replacing(*details->windowTitle(), titleExpression(),
                                                        QRegularExpression::NoMatchOption,
                                                        QStringLiteral("$1")));

    const auto& windows = activity.accessibilityWindows();
    if (!windows) return;
    for (const Element& window : *windows) {
        const auto scrollArea =
            firstChildWithRole(firstChildWithRole(window, kAXSplitGroupRole), kAXScrollAreaRole);
        if (!scrollArea) continue;
        const auto table =
            firstElementWithRole(AXUIElement::elements(*scrollArea, kAXContentsAttribute), kAXTableRole);
        if (!table) continue;
        const auto row = firstElementWithRole(AXUIElement::selectedRows(*table), kAXRowRole);
        const auto cell = firstChildWithRole(row, kAXCellRole);
        if (!cell) continue;
        const auto description = AXUIElement::axDescription(*cell);
        if (!description || description->isEmpty()) continue;
        // The description reads "Name. Last message …".
        const QString name = description->section(QStringLiteral(". "), 0, 0);
        if (details) details->setPathComponents(QStringList{name});
        return;
    }
}
