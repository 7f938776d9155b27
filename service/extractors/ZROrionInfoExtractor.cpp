#include "service/extractors/ZROrionInfoExtractor.h"

#include "service/extractors/ScriptingTarget.h"
#include "shared/ZRActivity.h"

using namespace platform::appleevents;

namespace {
const ScriptingTerm currentTab{QStringLiteral("current tab"), fourCharCode("cTab")};
}

const ZRAppleScriptInfoExtractor& ZROrionInfoExtractor::extractorClass()
{
    static const ZRAppleScriptInfoExtractor extractor{QStringLiteral("ZROrionInfoExtractor"),
                                                      &ZROrionInfoExtractor::writeDetailsForActivity};
    return extractor;
}

QStringList ZROrionInfoExtractor::bundleIdentifiers()
{
    return {QStringLiteral("com.kagi.kagimacOS"), QStringLiteral("com.kagi.kagimacOS.RC")};
}

void ZROrionInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details) return;
    const auto orion = ScriptingTarget::forActivity(activity);
    if (!orion) return;

    const auto window =
        orion->object(ScriptingTarget::application().elementAtIndex(standardTerms::windows, 1));
    if (!window) return;
    details->setAutomationConsentState(ZRAutomationConsentState::granted);
    const auto tab = orion->object(window->property(currentTab));
    if (!tab) return;
    const auto url = orion->string(tab->property(standardTerms::url));
    if (!url) return;

    const auto& title = details->windowTitle();
    if (!title || *title == QLatin1String("Item-0")) {
        if (const auto name = orion->string(tab->property(standardTerms::name)))
            details->setWindowTitle(*name);
    }
    details->setDocumentPath(*url);
}
