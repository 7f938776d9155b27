#include "tracker/extractors/AdobeProjectPathInfoExtractor.h"

#include "components/legacy/StringFunctions.h"
#include "components/ui/TitleAffixes.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/ZRActivityAccessibility.h"

#include <QtGlobal>

namespace {

const QString unsavedMarker = QStringLiteral(" *");

} // namespace

QStringList AdobeProjectPathInfoExtractor::bundleIdentifiers()
{
    QStringList identifiers;
    for (int version = 10; version <= 29; ++version)
        identifiers << QStringLiteral("com.adobe.PremierePro.%1").arg(version);
    identifiers << QStringLiteral("com.adobe.AfterEffects");
    return identifiers;
}

QRegularExpression AdobeProjectPathInfoExtractor::makeExpression(const QString& pattern)
{
    QRegularExpression expression = ZelmorLegacy::regularExpression(pattern);
    if (!expression.isValid())
        qFatal("AdobeProjectPathInfoExtractor: cannot compile \"%s\": %s", qUtf8Printable(pattern),
               qUtf8Printable(expression.errorString()));
    return expression;
}

const QRegularExpression& AdobeProjectPathInfoExtractor::projectPathExpression()
{
    static const QRegularExpression expression = makeExpression(QStringLiteral("(/.+(\\.prproj|\\.aep))"));
    return expression;
}

const QRegularExpression& AdobeProjectPathInfoExtractor::afterEffectsPrefixExpression()
{
    static const QRegularExpression expression =
        makeExpression(QStringLiteral("^Adobe After Effects \\d+ - "));
    return expression;
}

const QRegularExpression& AdobeProjectPathInfoExtractor::premiereProPrefixExpression()
{
    static const QRegularExpression expression =
        makeExpression(QStringLiteral("^Adobe Premiere Pro \\d+ - "));
    return expression;
}

std::pair<std::optional<QString>, std::optional<QString>>
AdobeProjectPathInfoExtractor::projectPathAndTitle(const QString& fromWindowTitle)
{
    const auto found = ZelmorLegacy::firstMatch(fromWindowTitle, projectPathExpression());
    if (!found) return {std::nullopt, std::nullopt};
    const QString path = found->captured(1);

    QString title = ZelmorLegacy::removingSuffixIfPresent(fromWindowTitle, unsavedMarker);
    title = ZelmorLegacy::replacing(title, afterEffectsPrefixExpression(), {}, QString());
    title = ZelmorLegacy::replacing(title, premiereProPrefixExpression(), {}, QString());

    const auto withoutPath = ZelmorUI::removingTitlePrefixesAndSuffixes(title, path, true);
    if (!withoutPath) return {path, std::nullopt};

    title = ZelmorLegacy::removingSuffixIfPresent(*withoutPath, unsavedMarker);
    title.remove(path);
    if (title.isEmpty()) return {path, std::nullopt};
    return {path, title};
}

void AdobeProjectPathInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    enableAdvancedAccessibilityForApplication(activity.accessibilityWindows(), activity.application(), true);

    ZRActivityDetails* details = activity.details();
    if (!details || details->documentPath()) return;
    if (!details->windowTitle()) return;

    const auto [path, title] = projectPathAndTitle(*details->windowTitle());
    if (!path) return;
    details->setDocumentPath(*path);
    details->setWindowTitle(title);
}
