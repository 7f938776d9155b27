#include "service/ZRZelmorCustomInfoExtractor.h"

#include "service/ZRAppleScriptInfoExtractorRegistry.h"
#include "shared/ZRActivity.h"

#include "platform/appleevents/Application.h"

using namespace platform::appleevents;

const ZRAppleScriptInfoExtractor& ZRZelmorCustomInfoExtractor::extractorClass()
{
    static const ZRAppleScriptInfoExtractor extractor{QStringLiteral("ZRZelmorCustomInfoExtractor"),
                                                      &ZRZelmorCustomInfoExtractor::writeDetailsForActivity};
    return extractor;
}

void ZRZelmorCustomInfoExtractor::load()
{
    for (const char* identifier : {"com.ulyssesapp.mac", "com.soulmen.ulysses-plonix", "net.shinyfrog.bear"})
        ZRAppleScriptInfoExtractorRegistry::addApplicationInfoExtractor(&extractorClass(),
                                                                        QString::fromLatin1(identifier));
}

void ZRZelmorCustomInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details) return;
    const auto application = Application::withProcessIdentifier(activity.applicationProcessIdentifier());
    if (!application.isRunning()) return;

    const bool ulysses =
        activity.applicationBundleIdentifier().value_or(QString()).contains(QLatin1String("ulysses"));
    const Reply reply =
        application.sendCommand(ulysses ? fourCharCode("Ulys") : fourCharCode("Zlmr"), fourCharCode("Gpat"));
    if (reply.isError() || reply.result.isMissing()) return;
    details->setAutomationConsentState(ZRAutomationConsentState::granted);

    if (const auto list = reply.result.toList(); list && !list->isEmpty() && list->constFirst().isString()) {
        // The record carries only lists of strings; a list with anything else
        // would make the whole reply undecodable, so it is left out.
        QStringList components;
        for (const Value& item : *list) {
            const auto text = item.toString();
            if (!text) return;
            components << *text;
        }
        details->setPathComponents(components);
    } else if (const auto path = reply.result.toString()) {
        details->setDocumentPath(*path);
    }
}
