#include "tracker/extractors/FinalCutInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "platform/accessibility/Names.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXNodeToolbox.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/ElementListOperations.h"

#include <QRectF>

#include <algorithm>

using namespace platform::ax;

namespace {

constexpr int maxDisclosureSteps = 99;

std::optional<Element> firstSelectedRow(const std::optional<Element>& outline)
{
    if (!outline) return std::nullopt;
    return firstElementWithRole(AXUIElement::selectedRows(*outline), kAXRowRole);
}

// The candidate pane that is highest on screen.
std::optional<Element> topCandidate(const Element& splitGroup)
{
    QList<Element> inner;
    for (const Element& group : elementsWithRole(AXUIElement::children(splitGroup), kAXGroupRole))
        if (const auto split = firstChildWithRole(group, kAXSplitGroupRole)) inner << *split;

    struct Framed {
        Element element;
        QRectF frame;
    };
    QList<Framed> candidates;
    for (const Element& candidate : AXUIElement::allChildren(inner))
        candidates.append({candidate, AXNodeToolbox::frameOfUIElement(candidate)});
    if (candidates.isEmpty()) return std::nullopt;
    // Frames grow upward from the bottom of the screen, so the top edge is y + height.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Framed& a, const Framed& b) {
        return a.frame.y() + a.frame.height() > b.frame.y() + b.frame.height();
    });
    return candidates.first().element;
}

QStringList components(const Element& window)
{
    const auto splitGroup = firstChildWithRole(window, kAXSplitGroupRole);
    if (!splitGroup) return {};
    const auto top = topCandidate(*splitGroup);
    const auto upperSplit = firstChildWithRole(top, kAXSplitGroupRole);
    const QList<Element> upper = upperSplit ? AXUIElement::children(*upperSplit) : QList<Element>();
    const QList<Element> level2 = elementsWithRole(AXUIElement::allChildren(upper), kAXSplitGroupRole);
    const QList<Element> below = AXUIElement::allChildren(level2);

    std::optional<Element> firstOutline;
    for (const Element& scrollArea : elementsWithRole(below, kAXScrollAreaRole)) {
        if ((firstOutline = firstElementWithRole(AXUIElement::elements(scrollArea, kAXContentsAttribute),
                                                 kAXOutlineRole)))
            break;
    }
    const auto firstRow = firstSelectedRow(firstOutline);

    const auto secondSplit = firstElementWithRole(
        AXUIElement::allChildren(elementsWithRole(below, kAXGroupRole)), kAXSplitGroupRole);
    const auto secondOutline =
        firstChildWithRole(firstChildWithRole(secondSplit, kAXScrollAreaRole), kAXOutlineRole);
    const auto secondRow = firstSelectedRow(secondOutline);

    QStringList result;
    if (firstRow)
        result << FinalCutInfoExtractor::outlineRowTexts(FinalCutInfoExtractor::disclosureChain(*firstRow));
    if (secondRow)
        result << FinalCutInfoExtractor::outlineRowTexts(FinalCutInfoExtractor::disclosureChain(*secondRow));
    return result;
}

} // namespace

QStringList FinalCutInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("FinalCutInfoExtractor"));
}

std::optional<QString> FinalCutInfoExtractor::outlineRowText(const Element& element)
{
    struct Child {
        Element element;
        std::optional<QString> role;
    };
    QList<Child> children;
    for (const Element& child : AXUIElement::children(element))
        children.append({child, AXUIElement::role(child)});
    const auto first = [&children](const QString& role) -> std::optional<Element> {
        for (const Child& child : children)
            if (child.role == role) return child.element;
        return std::nullopt;
    };

    for (const QString& role : {kAXTextFieldRole, kAXStaticTextRole}) {
        const auto text = first(role);
        const auto value = text ? AXUIElement::value(*text) : std::nullopt;
        if (value && !value->isEmpty()) return value;
    }
    if (const auto cell = first(kAXCellRole))
        if (auto text = outlineRowText(*cell)) return text;
    if (const auto group = first(kAXGroupRole)) return outlineRowText(*group);
    return std::nullopt;
}

QStringList FinalCutInfoExtractor::outlineRowTexts(const QList<Element>& of)
{
    QStringList texts;
    for (const Element& element : of)
        if (auto text = outlineRowText(element)) texts << *text;
    return texts;
}

QList<Element> FinalCutInfoExtractor::disclosureChain(const Element& row)
{
    QList<Element> chain{row};
    for (int step = 0; step < maxDisclosureSteps; ++step) {
        const auto above = AXUIElement::asElement(
            AXNodeToolbox::valueOfAttribute(kAXDisclosedByRowAttribute, chain.first()));
        if (!above) break;
        chain.prepend(*above);
    }
    return chain;
}

void FinalCutInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    const auto& windows = activity.accessibilityWindows();
    if (!windows) return;
    for (const Element& window : *windows) {
        // Components already found by someone else are never replaced.
        const ZRActivityDetails* present = activity.details();
        if (present && present->pathComponents() && !present->pathComponents()->isEmpty()) return;
        const QStringList found = components(window);
        if (found.isEmpty()) continue;
        if (ZRActivityDetails* details = activity.details()) details->setPathComponents(found);
        return;
    }
}
