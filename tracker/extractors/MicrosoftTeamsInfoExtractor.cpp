#include "tracker/extractors/MicrosoftTeamsInfoExtractor.h"

#include "tracker/extractors/ExtractorIdentifiers.h"

#include "components/legacy/StringFunctions.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/ZRActivityAccessibility.h"

namespace {

// The new Teams is a web view that shows its tree only when asked to.
const QString newTeamsBundleIdentifier = QStringLiteral("com.microsoft.teams2");

} // namespace

QStringList MicrosoftTeamsInfoExtractor::bundleIdentifiers()
{
    return ExtractorIdentifiers::of(QLatin1StringView("MicrosoftTeamsInfoExtractor"));
}

const QRegularExpression& MicrosoftTeamsInfoExtractor::channelAndTeamExpression()
{
    static const QRegularExpression expression = [] {
        QRegularExpression compiled = ZelmorLegacy::regularExpression(QStringLiteral("^(.+) \\((.+)\\)$"));
        if (!compiled.isValid()) qFatal("%s: the channel and team expression does not compile", __FILE__);
        return compiled;
    }();
    return expression;
}

void MicrosoftTeamsInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details || !details->windowTitle()) return;
    if (activity.applicationBundleIdentifier() == newTeamsBundleIdentifier)
        enableAdvancedAccessibilityForApplication(activity.accessibilityWindows(), activity.application(),
                                                  true);

    QStringList parts = details->windowTitle()->split(QStringLiteral(" | "));
    parts.removeAll(QStringLiteral("Microsoft Teams"));
    parts.removeAll(QStringLiteral("Chat"));
    if (parts.isEmpty()) {
        details->setPathComponents(QStringList());
        return;
    }
    const auto match = ZelmorLegacy::firstMatch(parts.first(), channelAndTeamExpression());
    if (match)
        details->setPathComponents(QStringList{match->captured(2), match->captured(1)});
    else
        details->setPathComponents(parts);
}
