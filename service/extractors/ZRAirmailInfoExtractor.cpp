#include "service/extractors/ZRAirmailInfoExtractor.h"

#include "service/extractors/ScriptingTarget.h"
#include "shared/ZRActivity.h"

#include "platform/foundation/UserDefaults.h"

using namespace platform::appleevents;

namespace {
const ScriptingTerm selectedMessage{QStringLiteral("selected message"), fourCharCode("asmm")};
const ScriptingTerm sender{QStringLiteral("sender"), fourCharCode("sndr")};
const ScriptingTerm subject{QStringLiteral("subject"), fourCharCode("subj")};
const ScriptingTerm toRecipients{QStringLiteral("to recipients"), fourCharCode("AmTo")};
const ScriptingTerm recipientAddress{QStringLiteral("address"), fourCharCode("radd")};
} // namespace

const ZRAppleScriptInfoExtractor& ZRAirmailInfoExtractor::extractorClass()
{
    static const ZRAppleScriptInfoExtractor extractor{QStringLiteral("ZRAirmailInfoExtractor"),
                                                      &ZRAirmailInfoExtractor::writeDetailsForActivity};
    return extractor;
}

QStringList ZRAirmailInfoExtractor::bundleIdentifiers()
{
    return {QStringLiteral("it.bloop.airmail2")};
}

void ZRAirmailInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details) return;
    const auto airmail = ScriptingTarget::forActivity(activity);
    if (!airmail) return;

    const auto message = airmail->object(ScriptingTarget::application().property(selectedMessage));
    if (!message) return;

    QStringList path;
    if (const auto to = airmail->text(message->elementAtIndex(toRecipients, 1).property(recipientAddress)))
        path << *to;
    if (const auto text = airmail->text(message->property(sender))) path << *text;
    const auto messageSubject = airmail->text(message->property(subject));
    if (messageSubject) path << *messageSubject;

    // The selection is what the window shows only in the main window or in the
    // message's own window, which is titled with its subject.
    const auto& title = details->windowTitle();
    const bool showsMessage = title && (*title == QLatin1String("Airmail") || title == messageSubject);
    if (showsMessage && !path.isEmpty()) {
        details->setPathComponents(path);
        details->setAutomationConsentState(ZRAutomationConsentState::granted);
    }

    // Only when switched on (off by default); the answer is not used.
    if (platform::UserDefaults::standard()
            ->boolValue(QStringLiteral("ZRAirmailInfoExtractor_deleteSelectedMessageObjects"))
            .value_or(false))
        airmail->command(fourCharCode("core"), fourCharCode("delo"), Value::object(*message));
}
