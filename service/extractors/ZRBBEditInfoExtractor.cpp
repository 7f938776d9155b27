#include "service/extractors/ZRBBEditInfoExtractor.h"

#include "service/extractors/ScriptingTarget.h"
#include "shared/ZRActivity.h"

using namespace platform::appleevents;

namespace {
const ScriptingTerm activeDocument{QStringLiteral("active document"), fourCharCode("ADoc")};
}

const ZRAppleScriptInfoExtractor& ZRBBEditInfoExtractor::extractorClass()
{
    static const ZRAppleScriptInfoExtractor extractor{QStringLiteral("ZRBBEditInfoExtractor"),
                                                      &ZRBBEditInfoExtractor::writeDetailsForActivity};
    return extractor;
}

QStringList ZRBBEditInfoExtractor::bundleIdentifiers()
{
    return {QStringLiteral("com.barebones.bbedit")};
}

void ZRBBEditInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details || details->documentPath()) return;
    const auto bbedit = ScriptingTarget::forActivity(activity);
    if (!bbedit) return;

    const auto url = bbedit->string(ScriptingTarget::application()
                                        .elementAtIndex(standardTerms::windows, 1)
                                        .property(activeDocument)
                                        .property(standardTerms::url));
    if (!url) return;
    details->setAutomationConsentState(ZRAutomationConsentState::granted);
    details->setDocumentPath(*url);
}
