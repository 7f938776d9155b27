#include "service/extractors/ZRLegacySafariInfoExtractor.h"

#include "service/extractors/ScriptingTarget.h"
#include "shared/ZRActivity.h"

using namespace platform::appleevents;

namespace {

bool containOneAnother(const QString& a, const QString& b)
{
    return a.contains(b) || b.contains(a);
}

} // namespace

const ZRAppleScriptInfoExtractor& ZRLegacySafariInfoExtractor::extractorClass()
{
    static const ZRAppleScriptInfoExtractor extractor{QStringLiteral("ZRLegacySafariInfoExtractor"),
                                                      &ZRLegacySafariInfoExtractor::writeDetailsForActivity};
    return extractor;
}

QStringList ZRLegacySafariInfoExtractor::bundleIdentifiers()
{
    return {QStringLiteral("com.apple.Safari"), QStringLiteral("com.apple.SafariTechnologyPreview")};
}

void ZRLegacySafariInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details) return;
    const auto safari = ScriptingTarget::forActivity(activity);
    if (!safari) return;

    const auto first =
        safari->object(ScriptingTarget::application().elementAtIndex(standardTerms::documents, 1));
    if (!first) return;
    details->setAutomationConsentState(ZRAutomationConsentState::granted);

    // Document 1 is not always the front window's: with several windows, the
    // window title tells which one is in front.
    ObjectLocator chosen = *first;
    std::optional<QString> chosenName = safari->string(first->property(standardTerms::name));
    const auto& title = details->windowTitle();
    if (chosenName && title && !containOneAnother(*chosenName, *title)) {
        const ObjectLocator last = ScriptingTarget::application().lastElement(standardTerms::documents);
        const auto lastName = safari->string(last.property(standardTerms::name));
        if (lastName && containOneAnother(*lastName, *title)) {
            const auto lastDocument = safari->object(last);
            if (!lastDocument) return;
            chosen = *lastDocument;
            chosenName = lastName;
        }
    }

    if (!details->documentPath()) {
        if (const auto url = safari->string(chosen.property(standardTerms::url)))
            details->setDocumentPath(*url);
    }
    if (!details->windowTitle() && chosenName) details->setWindowTitle(*chosenName);
}
