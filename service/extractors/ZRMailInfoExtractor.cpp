#include "service/extractors/ZRMailInfoExtractor.h"

#include "service/extractors/ScriptingTarget.h"
#include "shared/ZRActivity.h"

#include "platform/foundation/SystemInfo.h"

#include <QRegularExpression>

#include <algorithm>

using namespace platform::appleevents;

namespace {

const ScriptingTerm messageViewers{QStringLiteral("message viewers"), fourCharCode("mvwr")};
const ScriptingTerm viewerWindow{QStringLiteral("window"), fourCharCode("mvwc")};
const ScriptingTerm selectedMessages{QStringLiteral("selected messages"), fourCharCode("smgs")};
const ScriptingTerm subject{QStringLiteral("subject"), fourCharCode("subj")};
const ScriptingTerm sender{QStringLiteral("sender"), fourCharCode("sndr")};
const ScriptingTerm mailbox{QStringLiteral("mailbox"), fourCharCode("mbxp")};
const ScriptingTerm account{QStringLiteral("account"), fourCharCode("mact")};

// Mailboxes nest a few levels; a longer chain of containers means the
// application answers in a circle.
constexpr int maximumMailboxDepth = 64;

QRegularExpression expression(const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption);
}

} // namespace

const ZRAppleScriptInfoExtractor& ZRMailInfoExtractor::extractorClass()
{
    static const ZRAppleScriptInfoExtractor extractor{QStringLiteral("ZRMailInfoExtractor"),
                                                      &ZRMailInfoExtractor::writeDetailsForActivity};
    return extractor;
}

QStringList ZRMailInfoExtractor::bundleIdentifiers()
{
    return {QStringLiteral("com.apple.mail")};
}

QString ZRMailInfoExtractor::cleanedWindowTitle(const QString& title)
{
    static const QRegularExpression countsSince11 =
        expression(QStringLiteral("^(.+) \u2013 [\\,\\.\\d]+ [^\u2013]+, [\\,\\.\\d]+ [^\u2013]+$"));
    static const QRegularExpression countsBefore11 =
        expression(QStringLiteral("^(.+) \\([\\,\\.\\d]+ .+, [\\,\\.\\d]+ .+\\)$"));
    static const QRegularExpression singleCount =
        expression(QStringLiteral("^(.+) \\([\\,\\.\\d]+ [\\w\\s]+\\)$"));

    const bool since11 = platform::SystemInfo::isOperatingSystemAtLeast({11, 0, 0});
    QString cleaned = title;
    cleaned.replace(since11 ? countsSince11 : countsBefore11, QStringLiteral("\\1"));
    cleaned.replace(singleCount, QStringLiteral("\\1"));
    return cleaned;
}

void ZRMailInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details) return;
    if (const auto& title = details->windowTitle()) details->setWindowTitle(cleanedWindowTitle(*title));

    const auto mail = ScriptingTarget::forActivity(activity);
    if (!mail) return;
    const ObjectLocator app = ScriptingTarget::application();

    const auto window = mail->object(app.elementAtIndex(standardTerms::windows, 1));
    if (!window) return;
    details->setAutomationConsentState(ZRAutomationConsentState::granted);

    std::optional<ObjectLocator> viewer;
    if (const auto viewers = mail->list(app.everyElement(messageViewers))) {
        for (const Value& item : *viewers) {
            const auto candidate = item.toObject();
            if (!candidate) continue;
            if (mail->object(candidate->property(viewerWindow)) == window) {
                viewer = candidate;
                break;
            }
        }
    }

    // Without a viewer for the front window (a message in its own window), the
    // selection may belong to another window: it counts only when the window
    // shows its subject.
    std::optional<Value::List> messages;
    if (viewer) messages = mail->list(viewer->property(selectedMessages));
    const bool fromSelection = !messages;
    if (fromSelection) messages = mail->list(app.property(standardTerms::selection));
    if (!messages || messages->isEmpty()) return;
    const auto message = messages->constFirst().toObject();
    if (!message) return;

    QStringList collected;
    const auto messageSubject = mail->string(message->property(subject));
    if (fromSelection) {
        const auto windowTitle = mail->string(window->property(standardTerms::name));
        if (!messageSubject || !windowTitle || !windowTitle->contains(*messageSubject)) return;
    }
    if (messageSubject) collected << *messageSubject;
    if (const auto messageSender = mail->string(message->property(sender))) collected << *messageSender;

    std::optional<ObjectLocator> current = mail->object(message->property(mailbox));
    std::optional<ObjectLocator> topMailbox;
    for (int depth = 0; current && depth < maximumMailboxDepth; ++depth) {
        if (const auto name = mail->string(current->property(standardTerms::name))) collected << *name;
        topMailbox = current;
        current = mail->object(current->property(standardTerms::container));
    }
    if (topMailbox) {
        if (const auto accountName =
                mail->string(topMailbox->property(account).property(standardTerms::name)))
            collected << *accountName;
    }

    if (collected.isEmpty()) return;
    std::reverse(collected.begin(), collected.end());
    details->setPathComponents(collected);
}
