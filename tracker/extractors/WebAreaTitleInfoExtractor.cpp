#include "tracker/extractors/WebAreaTitleInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "components/database/StringExtensions.h"
#include "components/legacy/StringFunctions.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/ZRActivityAccessibility.h"

QStringList WebAreaTitleInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("WebAreaTitleInfoExtractor"));
}

const QString& WebAreaTitleInfoExtractor::nameSeparator()
{
    static const QString separator = QStringLiteral(" \u2022 ");
    return separator;
}

void WebAreaTitleInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    const auto& windows = activity.accessibilityWindows();
    if (!windows) return;

    enableAdvancedAccessibilityForApplication(windows, activity.application(), true);

    ZRActivityDetails* details = activity.details();
    if (!details) return;
    // Cleared so that the web-area lookup, which fills only a missing title, can
    // put the page's title in; restored when no window has one.
    const std::optional<QString> sampledTitle = details->windowTitle();
    details->setWindowTitle(std::nullopt);

    std::optional<QString> suffix;
    if (const auto& application = activity.application();
        application && !application->localizedName.isEmpty())
        suffix = QString(nameSeparator() +
                         ZelmorDatabase::removingInvisibleControlCharacters(application->localizedName));

    for (const platform::ax::Element& window : *windows) {
        if (window.isNull()) continue;
        AXUIElement::webAreas(window, &activity, QPointF(60, 60));
        if (details->windowTitle()) break;
    }

    if (const auto& pageTitle = details->windowTitle()) {
        if (suffix) details->setWindowTitle(ZelmorLegacy::removingSuffixIfPresent(*pageTitle, *suffix));
        return;
    }
    details->setWindowTitle(sampledTitle);
}
