#include "service/extractors/ZRPostboxInfoExtractor.h"

#include "service/extractors/ScriptingTarget.h"
#include "shared/ZRActivity.h"

#include <algorithm>

using namespace platform::appleevents;

namespace {
const ScriptingTerm subject{QStringLiteral("subject")};
const ScriptingTerm sender{QStringLiteral("sender")};
const ScriptingTerm identifier{QStringLiteral("id"), fourCharCode("ID  ")};
} // namespace

const ZRAppleScriptInfoExtractor& ZRPostboxInfoExtractor::extractorClass()
{
    static const ZRAppleScriptInfoExtractor extractor{QStringLiteral("ZRPostboxInfoExtractor"),
                                                      &ZRPostboxInfoExtractor::writeDetailsForActivity};
    return extractor;
}

QStringList ZRPostboxInfoExtractor::bundleIdentifiers()
{
    return {QStringLiteral("com.postbox-inc.postbox")};
}

void ZRPostboxInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details) return;
    const auto postbox = ScriptingTarget::forActivity(activity);
    if (!postbox) return;

    const auto selection = postbox->list(ScriptingTarget::application().property(standardTerms::selection));
    if (!selection || selection->size() != 1) return;
    details->setAutomationConsentState(ZRAutomationConsentState::granted);
    const auto message = selection->constFirst().toObject();
    if (!message) return;

    QStringList collected;
    if (const auto text = postbox->string(message->property(subject))) collected << *text;
    if (const auto text = postbox->string(message->property(sender))) collected << *text;
    // The id is the folder's address with the message's number after a "#":
    // scheme, an empty part and the account come before the folders.
    if (const auto id = postbox->string(message->property(identifier))) {
        const qsizetype hash = id->lastIndexOf(QLatin1Char('#'));
        const QStringList parts = (hash < 0 ? *id : id->left(hash)).split(QLatin1Char('/'));
        if (parts.size() >= 3) {
            for (qsizetype i = parts.size() - 1; i >= 2; --i)
                collected << parts[i];
        }
    }

    if (collected.isEmpty()) return;
    std::reverse(collected.begin(), collected.end());
    details->setPathComponents(collected);
}
