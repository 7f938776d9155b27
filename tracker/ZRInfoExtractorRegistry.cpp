// The registry half of ZRInfoExtractor: which extractor runs for which
// application.

#include "tracker/ZRInfoExtractor.h"

#include "platform/foundation/DispatchOnce.h"
#include "platform/foundation/UserDefaults.h"
#include "shared/ZRActivity.h"
#include "tracker/CatalystInfoExtractor.h"
#include "tracker/extractors/AdobeProjectPathInfoExtractor.h"
#include "tracker/extractors/AmazonChimeInfoExtractor.h"
#include "tracker/extractors/ChromeProfileInfoExtractor.h"
#include "tracker/extractors/DiscordInfoExtractor.h"
#include "tracker/extractors/FinalCutInfoExtractor.h"
#include "tracker/extractors/FirefoxInfoExtractor.h"
#include "tracker/extractors/GitHubDesktopInfoExtractor.h"
#include "tracker/extractors/MailWritingInfoExtractor.h"
#include "tracker/extractors/MessagesInfoExtractor.h"
#include "tracker/extractors/MicrosoftTeamsInfoExtractor.h"
#include "tracker/extractors/NewOutlookInfoExtractor.h"
#include "tracker/extractors/NotesInfoExtractor.h"
#include "tracker/extractors/NotionInfoExtractor.h"
#include "tracker/extractors/SafariInfoExtractor.h"
#include "tracker/extractors/SignalInfoExtractor.h"
#include "tracker/extractors/SkypeInfoExtractor.h"
#include "tracker/extractors/SlackInfoExtractor.h"
#include "tracker/extractors/WebAreaTitleInfoExtractor.h"
#include "tracker/extractors/WhatsAppInfoExtractor.h"

namespace {

// Filled by load() before any lookup, then only read, so it needs no lock.
std::optional<QHash<QString, ZRApplicationInfoExtractorClass>>& table()
{
    static std::optional<QHash<QString, ZRApplicationInfoExtractorClass>> extractors;
    return extractors;
}

// A row of an extractor, with the standard-defaults key of its extra
// identifier when it has one.
template <typename Extractor>
ZRInfoExtractor::Registration registration(const QString& extraBundleIdentifierKey = QString())
{
    return {ZRApplicationInfoExtractorClass::of<Extractor>(), Extractor::bundleIdentifiers(),
            extraBundleIdentifierKey};
}

} // namespace

QList<ZRInfoExtractor::Registration> ZRInfoExtractor::registrationTable()
{
    // The order decides who keeps an identifier that two rows name (the later
    // row), including one named by an extra-identifier setting.
    return {
        registration<FinalCutInfoExtractor>(), //  1.
        registration<FirefoxInfoExtractor>(
            QStringLiteral("ZRInfoExtractor_extraBundleIdentifier_firefox")), //  2.
        registration<SafariInfoExtractor>(
            QStringLiteral("ZRInfoExtractor_extraBundleIdentifier_safari")), //  3.
        registration<MessagesInfoExtractor>(),                               //  4.
        registration<MailWritingInfoExtractor>(),                            //  5.
        registration<NotesInfoExtractor>(),                                  //  6.
        registration<SkypeInfoExtractor>(),                                  //  7.
        registration<SlackInfoExtractor>(),                                  //  8.
        registration<DiscordInfoExtractor>(),                                //  9.
        registration<AmazonChimeInfoExtractor>(),                            // 10.
        registration<WhatsAppInfoExtractor>(),                               // 11.
        registration<SignalInfoExtractor>(),                                 // 12.
        registration<NotionInfoExtractor>(),                                 // 13.
        registration<MicrosoftTeamsInfoExtractor>(),                         // 14.
        registration<NewOutlookInfoExtractor>(),                             // 15.
        registration<GitHubDesktopInfoExtractor>(),                          // 16.
        registration<WebAreaTitleInfoExtractor>(
            QStringLiteral("ZRInfoExtractor_extraBundleIdentifier_webAreaTitle")), // 17.
        registration<ChromeProfileInfoExtractor>(),                                // 18.
        registration<AdobeProjectPathInfoExtractor>(),                             // 19.
    };
}

void ZRInfoExtractor::registerExtractors(const QList<Registration>& rows)
{
    const auto defaults = platform::UserDefaults::standard();
    for (const Registration& row : rows) {
        for (const QString& identifier : row.bundleIdentifiers)
            addApplicationInfoExtractor(row.extractor, identifier);
        if (row.extraBundleIdentifierKey.isEmpty()) continue;
        const auto extra = defaults->stringValue(row.extraBundleIdentifierKey);
        if (extra && !extra->isEmpty()) addApplicationInfoExtractor(row.extractor, *extra);
    }
}

void ZRInfoExtractor::load()
{
    static platform::DispatchOnce once;
    once([] { registerExtractors(registrationTable()); });
}

void ZRInfoExtractor::addApplicationInfoExtractor(const ZRApplicationInfoExtractorClass& extractor,
                                                  const QString& forBundleIdentifier)
{
    if (!extractor.conformsToProtocol() || forBundleIdentifier.isEmpty()) return;
    auto& extractors = table();
    if (!extractors) extractors.emplace();
    extractors->insert(forBundleIdentifier, extractor);
}

const std::optional<QHash<QString, ZRApplicationInfoExtractorClass>>& ZRInfoExtractor::registeredExtractors()
{
    load();
    return table();
}

void ZRInfoExtractor::callInfoExtractorForActivity(ZRActivity& activity)
{
    const auto& bundleIdentifier = activity.applicationBundleIdentifier();
    if (!bundleIdentifier) return;

    const auto& extractors = registeredExtractors();
    ZRApplicationInfoExtractorClass::WriteDetails writeDetails =
        &CatalystInfoExtractor::writeDetailsForActivity;
    if (extractors) {
        const auto found = extractors->constFind(*bundleIdentifier);
        if (found != extractors->cend()) writeDetails = found->writeDetailsForActivity;
    }
    writeDetails(activity);
}
