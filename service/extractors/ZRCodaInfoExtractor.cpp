#include "service/extractors/ZRCodaInfoExtractor.h"

#include "service/extractors/ScriptingTarget.h"
#include "shared/ZRActivity.h"

using namespace platform::appleevents;

namespace {
const ScriptingTerm currentEditor{QStringLiteral("current editor")};
const ScriptingTerm filePath{QStringLiteral("file path")};
} // namespace

const ZRAppleScriptInfoExtractor& ZRCodaInfoExtractor::extractorClass()
{
    static const ZRAppleScriptInfoExtractor extractor{QStringLiteral("ZRCodaInfoExtractor"),
                                                      &ZRCodaInfoExtractor::writeDetailsForActivity};
    return extractor;
}

QStringList ZRCodaInfoExtractor::bundleIdentifiers()
{
    return {QStringLiteral("com.panic.Coda"), QStringLiteral("com.panic.Coda2")};
}

void ZRCodaInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details) return;
    const auto coda = ScriptingTarget::forActivity(activity);
    if (!coda) return;

    const auto path = coda->string(ScriptingTarget::application()
                                       .elementAtIndex(standardTerms::documents, 1)
                                       .property(currentEditor)
                                       .property(filePath));
    if (!path) return;
    details->setAutomationConsentState(ZRAutomationConsentState::granted);
    details->setDocumentPath(*path);
}
