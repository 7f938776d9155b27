#include "service/extractors/ZRDevonThinkInfoExtractor.h"

#include "service/extractors/ScriptingTarget.h"
#include "shared/ZRActivity.h"

using namespace platform::appleevents;

namespace {
const ScriptingTerm currentDatabase{QStringLiteral("current database"), fourCharCode("DTcu")};
const ScriptingTerm contentRecord{QStringLiteral("content record"), fourCharCode("DTdr")};
const ScriptingTerm location{QStringLiteral("location"), fourCharCode("DTlo")};
} // namespace

const ZRAppleScriptInfoExtractor& ZRDevonThinkInfoExtractor::extractorClass()
{
    static const ZRAppleScriptInfoExtractor extractor{QStringLiteral("ZRDevonThinkInfoExtractor"),
                                                      &ZRDevonThinkInfoExtractor::writeDetailsForActivity};
    return extractor;
}

QStringList ZRDevonThinkInfoExtractor::bundleIdentifiers()
{
    return {QStringLiteral("com.devon-technologies.thinkpro2"),
            QStringLiteral("com.devon-technologies.think3")};
}

void ZRDevonThinkInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details) return;
    const auto devonThink = ScriptingTarget::forActivity(activity);
    if (!devonThink) return;
    details->setAutomationConsentState(ZRAutomationConsentState::granted);

    const ObjectLocator app = ScriptingTarget::application();
    QStringList path;
    if (const auto database = devonThink->string(app.property(currentDatabase).property(standardTerms::name)))
        path << *database;
    const ObjectLocator record = app.property(contentRecord);
    if (const auto groups = devonThink->string(record.property(location)))
        path << groups->split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (const auto name = devonThink->string(record.property(standardTerms::name))) path << *name;
    if (!path.isEmpty()) details->setPathComponents(path);
}
