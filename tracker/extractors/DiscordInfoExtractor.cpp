#include "tracker/extractors/DiscordInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "components/legacy/StringFunctions.h"
#include "shared/ZRActivity.h"

#include <algorithm>

QStringList DiscordInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("DiscordInfoExtractor"));
}

void DiscordInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details || !details->windowTitle()) return;
    const QString title =
        ZelmorLegacy::removingSuffixIfPresent(*details->windowTitle(), QStringLiteral(" - Discord"));
    QStringList parts = title.split(QStringLiteral(" | "));
    parts.removeAll(QStringLiteral("Discord"));
    parts.removeAll(QString());
    if (parts.isEmpty()) return;
    std::reverse(parts.begin(), parts.end());
    details->setWindowTitle(std::nullopt);
    details->setPathComponents(parts);
}
