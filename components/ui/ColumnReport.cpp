#include "components/ui/ColumnReport.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>
#include <unordered_map>

namespace ZelmorUI {

namespace {

using ZelmorDatabase::AppActivity;
using ZelmorDatabase::DateRange;
using ZelmorDatabase::TaskActivity;
using Bits = ReportRowDescriptorWithHash;

struct Item {
    double start = 0;
    double end = 0;
    double counted = 0;
    ColumnReport::Member member;
    std::optional<int64_t> projectID;
    QString title;
    QString notes;
};

// Spans sorted by start, joined where they overlap or touch.
std::vector<DateRange> joined(std::vector<DateRange> spans)
{
    std::stable_sort(spans.begin(), spans.end(),
                     [](const DateRange& a, const DateRange& b) { return a.start < b.start; });
    std::vector<DateRange> result;
    for (const DateRange& span : spans) {
        if (!result.empty() && span.start <= result.back().end)
            result.back().end = std::max(result.back().end, span.end);
        else
            result.push_back(span);
    }
    return result;
}

// How much of [start, end) the joined spans cover.
double covered(const std::vector<DateRange>& union_, double start, double end)
{
    auto it = std::upper_bound(union_.begin(), union_.end(), start,
                               [](double value, const DateRange& span) { return value < span.end; });
    double total = 0;
    for (; it != union_.end() && it->start < end; ++it)
        total += std::min(end, it->end) - std::max(start, it->start);
    return total;
}

bool cancelled(const std::function<bool()>& isCancelled)
{
    return isCancelled && isCancelled();
}

} // namespace

QString ColumnReport::title(const AppActivity& activity)
{
    const QString application = activity.applicationName && !activity.applicationName->isEmpty()
                                    ? *activity.applicationName
                                    : activity.bundleIdentifier;
    if (activity.isPrivate) return application;
    if (activity.windowTitle && !activity.windowTitle->isEmpty()) return *activity.windowTitle;
    if (activity.documentTitle && !activity.documentTitle->isEmpty()) return *activity.documentTitle;
    return application;
}

std::vector<ColumnReport::Row>
ColumnReport::rows(const ReportColumnGrouping& grouping, const ReportContext& context,
                   const std::vector<AppActivity>& appActivities,
                   const std::vector<TaskActivity>& taskActivities,
                   const std::vector<ReportColumnSortDescriptor>& sortDescriptors, double now,
                   const std::optional<DateRange>& within, const std::function<bool()>& isCancelled)
{
    const auto& included = grouping.settings().includedEntities;
    const Bits::ColumnMask groupedBy = grouping.groupedBy();
    const bool byTimespan = groupedBy & Bits::bit(ReportColumnType::timespan);
    const double lower = within ? within->start : -std::numeric_limits<double>::infinity();
    const double upper = within ? within->end : std::numeric_limits<double>::infinity();

    std::vector<Item> items;
    std::vector<DateRange> entrySpans;
    if (included.taskActivities) {
        for (const TaskActivity& entry : taskActivities) {
            if (entry.isDeleted()) continue;
            const double start = std::max(entry.startDate, lower);
            const double end = std::min(entry.endDate.value_or(std::max(now, entry.startDate)), upper);
            if (!(end > start)) continue;
            items.push_back({start,
                             end,
                             end - start,
                             {ActivityType::timeEntry, entry.id},
                             context.resolvedProjectID(entry.projectID),
                             entry.title.value_or(QString()),
                             entry.notes.value_or(QString())});
            entrySpans.push_back({start, end});
        }
    }
    if (included.appActivities) {
        // Time under an entry counts for the entry alone.
        const std::vector<DateRange> underEntries = joined(std::move(entrySpans));
        for (const AppActivity& activity : appActivities) {
            const double start = std::max(activity.startDate, lower);
            const double end = std::min(activity.endDate, upper);
            if (!(end > start)) continue;
            const double counted = end - start - covered(underEntries, start, end);
            if (!(counted > 0)) continue;
            items.push_back({start,
                             end,
                             counted,
                             {ActivityType::applicationActivity, activity.id},
                             context.resolvedProjectID(activity.projectID),
                             groupedBy & Bits::bit(ReportColumnType::title) ? title(activity) : QString(),
                             QString()});
        }
    }
    if (cancelled(isCancelled)) return {};
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });

    // Groups in the order they first appear, each with its items in time order.
    std::unordered_map<ReportRowDescriptorWithHash, int> groupIndex;
    std::vector<ReportRowDescriptorWithHash> groupDescriptors;
    std::vector<std::vector<int>> groupItems;
    const Bits::ColumnMask keyColumns = groupedBy & ~Bits::bit(ReportColumnType::timespan);
    for (int i = 0; i < int(items.size()); ++i) {
        const Item& item = items[i];
        ReportRowDescriptorWithHash key(keyColumns, item.projectID, item.title, item.notes, {});
        const auto [it, inserted] = groupIndex.try_emplace(key, int(groupDescriptors.size()));
        if (inserted) {
            groupDescriptors.push_back(std::move(key));
            groupItems.emplace_back();
        }
        groupItems[it->second].push_back(i);
    }
    if (cancelled(isCancelled)) return {};

    std::vector<Row> result;
    std::vector<double> firstStarts;
    const auto addRow = [&](const ReportRowDescriptorWithHash& key, const int* first, const int* last) {
        Row row;
        std::vector<DateRange> spans;
        spans.reserve(last - first);
        row.members.reserve(last - first);
        for (const int* i = first; i != last; ++i) {
            const Item& item = items[*i];
            row.duration += item.counted;
            spans.push_back({item.start, item.end});
            row.members.push_back(item.member);
        }
        row.dateRanges = joined(std::move(spans));
        row.descriptor =
            byTimespan
                ? ReportRowDescriptorWithHash(groupedBy, key.projectID(), key.title(), key.notes(),
                                              {row.dateRanges.front().start, row.dateRanges.back().end})
                : key;
        firstStarts.push_back(items[*first].start);
        result.push_back(std::move(row));
    };
    for (size_t g = 0; g < groupDescriptors.size(); ++g) {
        const std::vector<int>& members = groupItems[g];
        if (!byTimespan) {
            addRow(groupDescriptors[g], members.data(), members.data() + members.size());
            continue;
        }
        // Runs of members that overlap or touch the run so far.
        size_t runStart = 0;
        double runEnd = items[members[0]].end;
        for (size_t m = 1; m <= members.size(); ++m) {
            if (m < members.size() && items[members[m]].start <= runEnd) {
                runEnd = std::max(runEnd, items[members[m]].end);
                continue;
            }
            addRow(groupDescriptors[g], members.data() + runStart, members.data() + m);
            if (m < members.size()) {
                runStart = m;
                runEnd = items[members[m]].end;
            }
        }
    }
    if (cancelled(isCancelled)) return {};

    // Rows of the same group split by time, and groups, in the order they begin.
    std::vector<size_t> order(result.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return firstStarts[a] < firstStarts[b]; });
    std::vector<Row> ordered;
    ordered.reserve(result.size());
    for (const size_t i : order)
        ordered.push_back(std::move(result[i]));
    sort(ordered, sortDescriptors, context);
    return ordered;
}

void ColumnReport::sort(std::vector<Row>& rows,
                        const std::vector<ReportColumnSortDescriptor>& sortDescriptors,
                        const ReportContext& context)
{
    if (rows.size() < 2 || sortDescriptors.empty()) return;
    // One number per row and descriptor; texts become their rank among the column's
    // distinct texts, so each text is collated once, not once per comparison.
    // The C locale collates by code point, which would put "Task 10" before "Task 2".
    QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::vector<std::vector<double>> keys;
    std::vector<bool> descending;
    for (const ReportColumnSortDescriptor& descriptor : sortDescriptors) {
        if (!descriptor.column) continue;
        std::vector<double> columnKeys(rows.size());
        std::vector<QString> texts;
        std::vector<size_t> textRows;
        for (size_t i = 0; i < rows.size(); ++i) {
            auto key = descriptor.column->sortKey(rows[i].descriptor, rows[i].duration, context);
            if (const double* number = std::get_if<double>(&key)) {
                columnKeys[i] = *number;
            } else {
                texts.push_back(std::move(std::get<QString>(key)));
                textRows.push_back(i);
            }
        }
        if (!texts.empty()) {
            QHash<QString, double> rank;
            for (const QString& text : texts)
                rank.insert(text, 0);
            QStringList distinct = rank.keys();
            std::stable_sort(distinct.begin(), distinct.end(), [&](const QString& a, const QString& b) {
                const int order = collator.compare(a, b);
                return order != 0 ? order < 0 : a < b;
            });
            // Texts the user's language does not tell apart share a rank.
            double r = 0;
            for (qsizetype i = 0; i < distinct.size(); ++i) {
                if (i > 0 && collator.compare(distinct[i - 1], distinct[i]) != 0) ++r;
                rank[distinct[i]] = r;
            }
            for (size_t t = 0; t < texts.size(); ++t)
                columnKeys[textRows[t]] = rank.value(texts[t]);
        }
        keys.push_back(std::move(columnKeys));
        descending.push_back(descriptor.descending);
    }
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (size_t d = 0; d < keys.size(); ++d) {
            const double ka = keys[d][a];
            const double kb = keys[d][b];
            if (ka == kb) continue;
            return descending[d] ? kb < ka : ka < kb;
        }
        return false;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (const size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

} // namespace ZelmorUI
