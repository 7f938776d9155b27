#include "tracker/extractors/SlackInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "components/legacy/StringFunctions.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/ZRActivityAccessibility.h"

#include <algorithm>

namespace {

bool matches(const std::optional<QRegularExpression>& expression, const QString& text)
{
    return expression && ZelmorLegacy::matches(text, *expression);
}

// The path components of a title, outermost first; empty when nothing but
// noise is left.
QStringList components(const QString& windowTitle)
{
    const QString separator =
        windowTitle.contains(QLatin1String(" | ")) ? QStringLiteral(" | ") : QStringLiteral(" - ");
    QStringList parts = windowTitle.split(separator);
    parts.removeAll(QStringLiteral("Slack"));
    parts.removeIf([](const QString& part) { return matches(SlackInfoExtractor::timerExpression(), part); });
    parts.removeIf([](const QString& part) {
        return part.contains(QLatin1String(" new items")) ||
               matches(SlackInfoExtractor::itemCountExpression(), part);
    });
    for (QString& part : parts) {
        if (!SlackInfoExtractor::unreadMarkerExpression()) break;
        const auto match = ZelmorLegacy::firstMatch(part, *SlackInfoExtractor::unreadMarkerExpression());
        if (match && match->lastCapturedIndex() >= 2) part = match->captured(2);
    }
    if (parts.size() >= 2 && matches(SlackInfoExtractor::trailingCountExpression(), parts.last()))
        parts.removeLast();
    std::reverse(parts.begin(), parts.end());
    return parts;
}

} // namespace

QStringList SlackInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("SlackInfoExtractor"));
}

std::optional<QRegularExpression> SlackInfoExtractor::makeExpression(const QString& pattern)
{
    QRegularExpression expression = ZelmorLegacy::regularExpression(pattern);
    if (!expression.isValid()) return std::nullopt;
    return expression;
}

const std::optional<QRegularExpression>& SlackInfoExtractor::timerExpression()
{
    static const auto expression = makeExpression(QStringLiteral("^\\d?\\d?:?\\d\\d:\\d\\d$"));
    return expression;
}

const std::optional<QRegularExpression>& SlackInfoExtractor::itemCountExpression()
{
    static const auto expression = makeExpression(QStringLiteral("^\\d{1,3} \\w+"));
    return expression;
}

const std::optional<QRegularExpression>& SlackInfoExtractor::unreadMarkerExpression()
{
    static const auto expression = makeExpression(QStringLiteral("^(!|\\*|\\^) (.*)$"));
    return expression;
}

const std::optional<QRegularExpression>& SlackInfoExtractor::trailingCountExpression()
{
    static const auto expression = makeExpression(QStringLiteral("^\\d+ .+$"));
    return expression;
}

void SlackInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    if (!activity.details() || !activity.details()->windowTitle()) {
        const auto& windows = activity.accessibilityWindows();
        if (!windows) return;
        enableAdvancedAccessibilityForApplication(windows, activity.application(), true);
        // Only for the title the web-area lookup fills in.
        for (const auto& window : *windows) {
            if (!activity.details() || activity.details()->windowTitle()) break;
            AXUIElement::webAreas(window, &activity, QPointF(60, 60));
        }
    }
    ZRActivityDetails* details = activity.details();
    if (!details || !details->windowTitle()) return;

    const QStringList parts = components(*details->windowTitle());
    if (parts.isEmpty()) return;
    details->setWindowTitle(std::nullopt);
    details->setPathComponents(parts);
}
