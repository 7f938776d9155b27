#include "service/extractors/ZRFinderInfoExtractor.h"

#include "service/extractors/ScriptingTarget.h"
#include "shared/ZRActivity.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

using namespace platform::appleevents;

namespace {
const ScriptingTerm finderWindows{QStringLiteral("Finder windows"), fourCharCode("brow")};
const ScriptingTerm target{QStringLiteral("target"), fourCharCode("fvtg")};
const ScriptingTerm insertionLocation{QStringLiteral("insertion location"), fourCharCode("pins")};

QString desktopFolder()
{
    QString path = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).value(0);
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QString(QDir::homePath() + path.mid(1));
    return path;
}

} // namespace

const ZRAppleScriptInfoExtractor& ZRFinderInfoExtractor::extractorClass()
{
    static const ZRAppleScriptInfoExtractor extractor{QStringLiteral("ZRFinderInfoExtractor"),
                                                      &ZRFinderInfoExtractor::writeDetailsForActivity};
    return extractor;
}

QStringList ZRFinderInfoExtractor::bundleIdentifiers()
{
    return {QStringLiteral("com.apple.finder")};
}

void ZRFinderInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details) return;
    // AirDrop's window has no folder of its own.
    if (details->windowTitle().value_or(QString()).contains(QLatin1String("AirDrop"))) return;
    const auto finder = ScriptingTarget::forActivity(activity);
    if (!finder) return;
    const ObjectLocator app = ScriptingTarget::application();

    const auto targetURL =
        finder->string(app.elementAtIndex(finderWindows, 1).property(target).property(standardTerms::url));
    if (targetURL) details->setAutomationConsentState(ZRAutomationConsentState::granted);

    // With the Desktop in front, Finder window 1 is still the last window used;
    // the insertion location names the Desktop then.
    const QString desktop = desktopFolder();
    const QString desktopName = QFileInfo(desktop).fileName();
    if (!desktopName.isEmpty()) {
        const auto insertion = finder->object(app.property(insertionLocation));
        const QString byName = QStringLiteral(" byName: @\"%1\"]").arg(desktopName);
        if (insertion && insertion->textForm().endsWith(byName) &&
            !targetURL.value_or(QString()).endsWith(QString(QLatin1Char('/') + desktopName))) {
            details->setDocumentPath(QUrl::fromLocalFile(QString(desktop + QLatin1Char('/'))).toString());
            return;
        }
    }
    if (targetURL) details->setDocumentPath(*targetURL);
}
