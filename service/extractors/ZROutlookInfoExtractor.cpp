#include "service/extractors/ZROutlookInfoExtractor.h"

#include "service/extractors/ScriptingTarget.h"
#include "shared/ZRActivity.h"

#include <algorithm>

using namespace platform::appleevents;

namespace {

const ScriptingTerm currentMessages{QStringLiteral("current messages")};
const ScriptingTerm selectedObjects{QStringLiteral("selected objects")};
const ScriptingTerm displayName{QStringLiteral("display name")};
const ScriptingTerm subject{QStringLiteral("subject")};
const ScriptingTerm sender{QStringLiteral("sender")};
const ScriptingTerm address{QStringLiteral("address")};
const ScriptingTerm calendar{QStringLiteral("calendar")};
const ScriptingTerm addressBook{QStringLiteral("address book")};
const ScriptingTerm folder{QStringLiteral("folder")};
const ScriptingTerm account{QStringLiteral("account")};

constexpr int maximumFolderDepth = 64; // deeper means the containers go in a circle

std::optional<Value::List> singleItem(std::optional<Value::List> items)
{
    if (items && items->size() == 1) return items;
    return std::nullopt;
}

} // namespace

const ZRAppleScriptInfoExtractor& ZROutlookInfoExtractor::extractorClass()
{
    static const ZRAppleScriptInfoExtractor extractor{QStringLiteral("ZROutlookInfoExtractor"),
                                                      &ZROutlookInfoExtractor::writeDetailsForActivity};
    return extractor;
}

QStringList ZROutlookInfoExtractor::bundleIdentifiers()
{
    return {QStringLiteral("com.microsoft.Outlook")};
}

void ZROutlookInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details) return;
    const auto outlook = ScriptingTarget::forActivity(activity);
    if (!outlook) return;
    const ObjectLocator app = ScriptingTarget::application();

    auto items = singleItem(outlook->list(app.property(currentMessages)));
    if (!items) items = singleItem(outlook->list(app.property(selectedObjects)));
    if (!items) return;
    details->setAutomationConsentState(ZRAutomationConsentState::granted);
    const auto item = items->constFirst().toObject();
    if (!item) return;

    // The kind is the class the item's reference names.
    const FourCharCode kind = item->isApplication() ? 0 : item->wantedClassCode();

    QStringList collected;
    const ScriptingTerm& titleProperty =
        kind == ZROutlookInfoExtractor::contactClass ? displayName
        : (kind == ZROutlookInfoExtractor::taskClass || kind == ZROutlookInfoExtractor::noteClass ||
           kind == ZROutlookInfoExtractor::groupClass)
            ? standardTerms::name
            : subject;
    if (const auto title = outlook->string(item->property(titleProperty))) collected << *title;

    if (kind != ZROutlookInfoExtractor::outgoingMessageClass) {
        if (const auto senderRecord = outlook->record(item->property(sender))) {
            const auto senderAddress = Value::record(*senderRecord).recordEntry(address);
            if (senderAddress && senderAddress->isString()) collected << *senderAddress->toString();
        }
    }

    const ScriptingTerm& containerProperty =
        kind == ZROutlookInfoExtractor::calendarEventClass ? calendar
        : (kind == ZROutlookInfoExtractor::contactClass || kind == ZROutlookInfoExtractor::groupClass)
            ? addressBook
            : folder;
    std::optional<ObjectLocator> current = outlook->object(item->property(containerProperty));
    std::optional<ObjectLocator> topFolder;
    for (int depth = 0; current && depth < maximumFolderDepth; ++depth) {
        if (const auto name = outlook->string(current->property(standardTerms::name))) collected << *name;
        topFolder = current;
        current = outlook->object(current->property(standardTerms::container));
    }
    std::optional<QString> accountName;
    if (topFolder) accountName = outlook->string(topFolder->property(account).property(standardTerms::name));
    if (!accountName) accountName = outlook->string(item->property(account).property(standardTerms::name));
    if (accountName) collected << *accountName;

    if (collected.isEmpty()) return;
    std::reverse(collected.begin(), collected.end());
    details->setPathComponents(collected);
}
