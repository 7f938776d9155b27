#include "service/extractors/ZROfficeInfoExtractor.h"

#include "service/extractors/ScriptingTarget.h"
#include "shared/ZRActivity.h"

#include "platform/foundation/UserDefaults.h"

using namespace platform::appleevents;

namespace {

const QString word = QStringLiteral("com.microsoft.Word");
const QString excel = QStringLiteral("com.microsoft.Excel");
const QString powerPoint = QStringLiteral("com.microsoft.Powerpoint");

// The active document and its full name, in each application's own terms.
struct DocumentTerms {
    ScriptingTerm document;
    ScriptingTerm fullName;
};

std::optional<DocumentTerms> termsFor(const QString& bundleIdentifier)
{
    if (bundleIdentifier == word)
        return DocumentTerms{{QStringLiteral("active document"), fourCharCode("1003")},
                             {QStringLiteral("posix full name"), fourCharCode("1500")}};
    if (bundleIdentifier == excel)
        return DocumentTerms{{QStringLiteral("active workbook"), fourCharCode("1172")},
                             {QStringLiteral("full name"), fourCharCode("1773")}};
    if (bundleIdentifier == powerPoint)
        return DocumentTerms{{QStringLiteral("active presentation"), fourCharCode("AAPr")},
                             {QStringLiteral("full name"), fourCharCode("fNam")}};
    return std::nullopt;
}

} // namespace

const ZRAppleScriptInfoExtractor& ZROfficeInfoExtractor::extractorClass()
{
    static const ZRAppleScriptInfoExtractor extractor{QStringLiteral("ZROfficeInfoExtractor"),
                                                      &ZROfficeInfoExtractor::writeDetailsForActivity};
    return extractor;
}

QStringList ZROfficeInfoExtractor::bundleIdentifiers()
{
    if (!platform::UserDefaults::standard()
             ->boolValue(QStringLiteral("ZROfficeInfoExtractor.enabled"))
             .value_or(false))
        return {};
    return {excel, powerPoint, word};
}

void ZROfficeInfoExtractor::writeDetailsForActivity(ZRActivity& activity)
{
    ZRActivityDetails* details = activity.details();
    if (!details) return;
    if (const auto& path = details->documentPath();
        path && (path->startsWith(QLatin1Char('/')) || path->startsWith(QLatin1String("file:"))))
        return;
    const auto terms = termsFor(activity.applicationBundleIdentifier().value_or(QString()));
    if (!terms) return;
    const auto office = ScriptingTarget::forActivity(activity);
    if (!office) return;

    const auto name =
        office->text(ScriptingTarget::application().property(terms->document).property(terms->fullName));
    if (!name) return;
    details->setAutomationConsentState(ZRAutomationConsentState::granted);
    details->setDocumentPath(*name);
}
