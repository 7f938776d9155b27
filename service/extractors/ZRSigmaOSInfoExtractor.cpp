#include "service/extractors/ZRSigmaOSInfoExtractor.h"

#include "service/extractors/ScriptingTarget.h"
#include "shared/ZRActivity.h"

using namespace platform::appleevents;

namespace {
const ScriptingTerm frontWindow{QStringLiteral("front window"), fourCharCode("Fwin")};
const ScriptingTerm windowTab{QStringLiteral("tab"), fourCharCode("Wtab")};
const ScriptingTerm tabURL{QStringLiteral("URL"), fourCharCode("TURL")};
const ScriptingTerm tabName{QStringLiteral("name"), fourCharCode("Tnam")};
} // namespace

const ZRAppleScriptInfoExtractor& ZRSigmaOSInfoExtractor::extractorClass()
{
    static const ZRAppleScriptInfoExtractor extractor{QStringLiteral("ZRSigmaOSInfoExtractor"),
                                                      &ZRSigmaOSInfoExtractor::writeDetailsForActivity};
    return extractor;
}

QStringList ZRSigmaOSInfoExtractor::bundleIdentifiers()
{
    return {QStringLiteral("com.sigmaos.sigmaos.macos")};
}

void ZRSigmaOSInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details) return;
    const auto sigma = ScriptingTarget::forActivity(activity);
    if (!sigma) return;

    if (!sigma->object(ScriptingTarget::application().elementAtIndex(standardTerms::windows, 1))) return;
    details->setAutomationConsentState(ZRAutomationConsentState::granted);

    const auto window = sigma->object(ScriptingTarget::application().property(frontWindow));
    if (!window) return;
    const auto tab = sigma->object(window->property(windowTab));
    if (!tab) return;
    if (const auto url = sigma->string(tab->property(tabURL))) details->setDocumentPath(*url);
    if (const auto name = sigma->string(tab->property(tabName))) details->setDocumentTitle(*name);
}
