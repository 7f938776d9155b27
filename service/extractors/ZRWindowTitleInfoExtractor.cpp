#include "service/extractors/ZRWindowTitleInfoExtractor.h"

#include "service/extractors/ScriptingTarget.h"
#include "shared/ZRActivity.h"

using namespace platform::appleevents;

const ZRAppleScriptInfoExtractor& ZRWindowTitleInfoExtractor::extractorClass()
{
    static const ZRAppleScriptInfoExtractor extractor{QStringLiteral("ZRWindowTitleInfoExtractor"),
                                                      &ZRWindowTitleInfoExtractor::writeDetailsForActivity};
    return extractor;
}

QStringList ZRWindowTitleInfoExtractor::bundleIdentifiers()
{
    return {QStringLiteral("com.tinyspeck.slackmacgap")};
}

void ZRWindowTitleInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details || details->windowTitle()) return;
    const auto application = ScriptingTarget::forActivity(activity);
    if (!application) return;

    const auto name = application->text(ScriptingTarget::application()
                                            .elementAtIndex(standardTerms::windows, 1)
                                            .property(standardTerms::name));
    if (!name) return;
    details->setAutomationConsentState(ZRAutomationConsentState::granted);
    details->setWindowTitle(*name);
}
