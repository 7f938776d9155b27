#include "service/extractors/ZRMarsEditInfoExtractor.h"

#include "service/extractors/ScriptingTarget.h"
#include "shared/ZRActivity.h"

using namespace platform::appleevents;

namespace {
const ScriptingTerm selectedBlog{QStringLiteral("selected blog")};
const ScriptingTerm selectedPost{QStringLiteral("selected post")};
const ScriptingTerm postTitle{QStringLiteral("title"), fourCharCode("Titl")};
} // namespace

const ZRAppleScriptInfoExtractor& ZRMarsEditInfoExtractor::extractorClass()
{
    static const ZRAppleScriptInfoExtractor extractor{QStringLiteral("ZRMarsEditInfoExtractor"),
                                                      &ZRMarsEditInfoExtractor::writeDetailsForActivity};
    return extractor;
}

QStringList ZRMarsEditInfoExtractor::bundleIdentifiers()
{
    return {QStringLiteral("com.red-sweater.marsedit")};
}

void ZRMarsEditInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details) return;
    const auto marsEdit = ScriptingTarget::forActivity(activity);
    if (!marsEdit) return;

    const ObjectLocator app = ScriptingTarget::application();
    QStringList path;
    if (const auto blog = marsEdit->string(app.property(selectedBlog).property(standardTerms::name)))
        path << *blog;
    if (const auto title = marsEdit->string(app.property(selectedPost).property(postTitle))) path << *title;
    if (!path.isEmpty()) details->setAutomationConsentState(ZRAutomationConsentState::granted);
    // Set even when empty: nothing selected replaces an earlier path.
    details->setPathComponents(path);
}
