#include "tracker/extractors/NotesInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "components/database/StringExtensions.h"
#include "components/legacy/StringFunctions.h"
#include "components/ui/FirstNonNil.h"
#include "platform/accessibility/Names.h"
#include "platform/foundation/SystemInfo.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXNodeToolbox.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/ElementListOperations.h"

#include <QPointF>

#include <algorithm>

using namespace platform::ax;

namespace {

constexpr qsizetype maxTopTextLength = 50;
// A top line that begins with an ellipsis is the elided preview of the note's
// body, not its title.
const QChar ellipsis(0x2026);

struct PositionedText {
    QString text;
    QPointF position;
};

std::optional<QString> topText(const Element& window)
{
    // From version 13 on, the split group is a child of the window itself.
    const auto container = platform::SystemInfo::isOperatingSystemAtLeast({13, 0, 0})
                               ? std::optional<Element>(window)
                               : childAtIndex(window, 0);
    const auto splitGroup = firstChildWithRole(container, kAXSplitGroupRole);
    if (!splitGroup) return std::nullopt;
    const QList<Element> scrollAreas =
        elementsWithRole(AXUIElement::children(*splitGroup), kAXScrollAreaRole);
    const auto table = ZelmorUI::firstNonNil(
        scrollAreas, [](const Element& scrollArea) { return firstChildWithRole(scrollArea, kAXTableRole); });
    if (!table) return std::nullopt;
    const QList<Element> rows = AXUIElement::selectedRows(*table);
    if (rows.isEmpty()) return std::nullopt;

    Element innermost = rows.first();
    while (const auto cell = firstChildWithRole(innermost, kAXCellRole))
        innermost = *cell;

    QList<PositionedText> texts;
    for (const Element& text : elementsWithRole(AXUIElement::children(innermost), kAXStaticTextRole)) {
        const auto position = AXNodeToolbox::valueOfAttribute(kAXPositionAttribute, text);
        const auto point = position ? position->toPoint() : std::nullopt;
        if (!point) continue;
        const auto value = AXUIElement::value(text);
        if (!value || value->isEmpty()) continue;
        texts.append({*value, *point});
    }
    // Screen y grows downward: the smallest y is drawn highest.
    std::stable_sort(texts.begin(), texts.end(), [](const PositionedText& a, const PositionedText& b) {
        return a.position.y() < b.position.y();
    });
    if (texts.isEmpty() || texts.first().text.startsWith(ellipsis)) return std::nullopt;
    return texts.first().text;
}

} // namespace

QStringList NotesInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("NotesInfoExtractor"));
}

void NotesInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    const auto& windows = activity.accessibilityWindows();
    if (!windows) return;
    for (const Element& window : *windows) {
        const auto text = topText(window);
        if (!text) continue;
        if (ZRActivityDetails* details = activity.details())
            details->setPathComponents(QStringList{
                ZelmorLegacy::truncated(*text, maxTopTextLength, ZelmorLegacy::TruncatePosition::tail)});
        return;
    }

    ZRActivityDetails* details = activity.details();
    if (!details || !details->windowTitle()) return;
    const QString name = activity.application() ? activity.application()->localizedName : QString();
    if (!name.isEmpty() &&
        *details->windowTitle() == ZelmorDatabase::removingInvisibleControlCharacters(name))
        return;
    details->setPathComponents(QStringList{*details->windowTitle()});
}
