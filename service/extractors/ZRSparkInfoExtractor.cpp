#include "service/extractors/ZRSparkInfoExtractor.h"

#include "service/extractors/ScriptingTarget.h"
#include "shared/ZRActivity.h"

using namespace platform::appleevents;

const ZRAppleScriptInfoExtractor& ZRSparkInfoExtractor::extractorClass()
{
    static const ZRAppleScriptInfoExtractor extractor{QStringLiteral("ZRSparkInfoExtractor"),
                                                      &ZRSparkInfoExtractor::writeDetailsForActivity};
    return extractor;
}

QStringList ZRSparkInfoExtractor::bundleIdentifiers()
{
    return {QStringLiteral("com.readdle.smartemail-Mac")};
}

void ZRSparkInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details) return;
    if (const auto& title = details->windowTitle())
        details->setWindowTitle(QString(*title).remove(QStringLiteral("Spark - ")));

    const auto spark = ScriptingTarget::forActivity(activity);
    if (!spark) return;
    // Whether a message is selected is asked first; the title's answer tells the same.
    spark->command(fourCharCode("spkh"), fourCharCode("assm"));
    const Reply reply = spark->command(fourCharCode("spkg"), fourCharCode("smtl"));
    const auto messageTitle = reply.string();
    if (!messageTitle || messageTitle->isEmpty()) return;

    details->setAutomationConsentState(ZRAutomationConsentState::granted);
    QStringList path;
    if (const auto& title = details->windowTitle()) path << *title;
    path << *messageTitle;
    details->setPathComponents(path);
}
