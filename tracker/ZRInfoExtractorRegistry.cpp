// The registry half of ZRInfoExtractor: which extractor runs for which
// application.

#include "tracker/ZRInfoExtractor.h"

#include "platform/foundation/DispatchOnce.h"
#include "platform/foundation/UserDefaults.h"
#include "shared/ZRActivity.h"
#include "tracker/CatalystInfoExtractor.h"

namespace {

// Filled by load() before any lookup, then only read, so it needs no lock.
std::optional<QHash<QString, ZRApplicationInfoExtractorClass>>& table()
{
    static std::optional<QHash<QString, ZRApplicationInfoExtractorClass>> extractors;
    return extractors;
}

} // namespace

QList<ZRInfoExtractor::Registration> ZRInfoExtractor::registrationTable()
{
    // The order decides who keeps an identifier that two rows name (the later
    // row), including one named by an extra-identifier setting. Each extractor
    // takes its place here as it is added:
    //   1. FinalCutInfoExtractor
    //   2. FirefoxInfoExtractor, extra "ZRInfoExtractor_extraBundleIdentifier_firefox"
    //   3. SafariInfoExtractor, extra "ZRInfoExtractor_extraBundleIdentifier_safari"
    //   4. MessagesInfoExtractor
    //   5. MailWritingInfoExtractor
    //   6. NotesInfoExtractor
    //   7. SkypeInfoExtractor
    //   8. SlackInfoExtractor
    //   9. DiscordInfoExtractor
    //  10. AmazonChimeInfoExtractor
    //  11. WhatsAppInfoExtractor
    //  12. SignalInfoExtractor
    //  13. NotionInfoExtractor
    //  14. MicrosoftTeamsInfoExtractor
    //  15. NewOutlookInfoExtractor
    //  16. GitHubDesktopInfoExtractor
    //  17. WebAreaTitleInfoExtractor, extra "ZRInfoExtractor_extraBundleIdentifier_webAreaTitle"
    //  18. ChromeProfileInfoExtractor
    //  19. AdobeProjectPathInfoExtractor
    // A row reads, for example:
    //   {ZRApplicationInfoExtractorClass::of<FirefoxInfoExtractor>(),
    //   FirefoxInfoExtractor::bundleIdentifiers(),
    //    QStringLiteral("ZRInfoExtractor_extraBundleIdentifier_firefox")},
    return {};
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
