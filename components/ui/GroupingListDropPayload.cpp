#include "components/ui/GroupingListDropPayload.h"

#include "components/ui/ActivityPasteboard.h"

#include "platform/ui/Pasteboard.h"

#include <QUrl>

#include <algorithm>

namespace ZelmorUI {

using ZelmorDatabase::Predicate;

QStringList GroupingListDropPayload::activityRowTypes()
{
    return {ActivityPasteboard::activitiesType};
}

std::optional<std::vector<GroupingElementsPasteboard::Entry>>
GroupingListDropPayload::elements(const platform::ui::Pasteboard& pasteboard)
{
    return GroupingElementsPasteboard::read(pasteboard);
}

std::optional<GroupingListDropPayload::ActivityRows>
GroupingListDropPayload::activityRows(const platform::ui::Pasteboard& pasteboard)
{
    ActivityPasteboard::registerTypes();
    const std::optional<QByteArray> bytes = pasteboard.data(ActivityPasteboard::activitiesType);
    if (!bytes) return std::nullopt;
    const auto references = ActivityPasteboard::readActivities(*bytes);
    if (!references) return std::nullopt;
    ActivityRows rows;
    for (const ActivityReference& reference : *references) {
        auto& ids = reference.kind == ActivityType::timeEntry ? rows.taskActivityIDs : rows.appActivityIDs;
        if (std::find(ids.begin(), ids.end(), reference.id) == ids.end()) ids.push_back(reference.id);
    }
    return rows;
}

std::optional<ZelmorDatabase::Predicate>
GroupingListDropPayload::rowsPredicate(const platform::ui::Pasteboard& pasteboard)
{
    ActivityPasteboard::registerTypes();
    const std::optional<QByteArray> bytes = pasteboard.data(ActivityPasteboard::predicateType);
    return bytes ? ActivityPasteboard::readPredicate(*bytes) : std::nullopt;
}

std::optional<QStringList> GroupingListDropPayload::linkHosts(const platform::ui::Pasteboard& pasteboard)
{
    if (!pasteboard.hasType(platform::ui::Pasteboard::urlListType)) return std::nullopt;
    const QList<QUrl> urls = pasteboard.urls();
    if (urls.isEmpty()) return std::nullopt;
    QStringList hosts;
    for (const QUrl& url : urls) {
        const QString scheme = url.scheme().toLower();
        const QString host = url.host(QUrl::FullyDecoded).toLower();
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
            host.isEmpty() || host.size() > Predicate::kMaxValueLength)
            return std::nullopt;
        if (!hosts.contains(host)) hosts.append(host);
    }
    return hosts;
}

Predicate GroupingListDropPayload::hostPredicate(const QString& host)
{
    return Predicate::comparison(Predicate::Field::host, Predicate::Operator::equals, host,
                                 ZelmorDatabase::PredicateOptions{true, false});
}

Predicate GroupingListDropPayload::predicateMatching(const ZelmorDatabase::AppActivity& activity)
{
    if (activity.path) {
        const QUrl url(*activity.path);
        const QString scheme = url.scheme().toLower();
        if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
            return hostPredicate(url.host().toLower());
    }
    const Predicate application =
        Predicate::comparison(Predicate::Field::application, Predicate::Operator::equals,
                              activity.bundleIdentifier.left(Predicate::kMaxValueLength));
    const QString title = activity.windowTitle.value_or(QString()).left(Predicate::kMaxValueLength);
    if (title.isEmpty()) return application;
    return Predicate::allOf(
        {application, Predicate::comparison(Predicate::Field::title, Predicate::Operator::equals, title)});
}

std::optional<Predicate> GroupingListDropPayload::widen(const std::optional<QString>& rule,
                                                        const std::vector<Predicate>& additions)
{
    std::vector<Predicate> parts;
    if (rule && !rule->isEmpty()) {
        try {
            parts.push_back(Predicate::fromJSON(*rule));
        } catch (const ZelmorDatabase::PredicateError&) {
            return std::nullopt;
        }
    }
    parts.insert(parts.end(), additions.begin(), additions.end());
    std::optional<Predicate> merged =
        ZelmorDatabase::mergeAsOrPredicate(parts, ZelmorDatabase::OptimizationLevel::flattenAndDeduplicate);
    if (!merged) return std::nullopt;
    // Through the parser once more, so its limits hold for what is stored.
    try {
        return Predicate::fromJSON(merged->toJSON());
    } catch (const ZelmorDatabase::PredicateError&) {
        return std::nullopt;
    }
}

} // namespace ZelmorUI
