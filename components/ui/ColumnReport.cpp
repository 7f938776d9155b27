#include "components/ui/ColumnReport.h"

#include "components/ui/DateRangesForItems.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace ZelmorUI {

namespace {

using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::TaskActivity;
using Bits = ReportRowDescriptorWithHash;

struct Item {
    double start = 0;
    double end = 0;
    double counted = 0;
    // A row member: into the time entries when negative (-1 - index), else into the activities.
    int64_t source = 0;
    std::optional<int64_t> projectID;
    QString title;
    QString notes;
};

// How much of [start, end) the collapsed spans cover.
double covered(const std::vector<DateRangeHolder>& spans, double start, double end)
{
    auto it =
        std::upper_bound(spans.begin(), spans.end(), start,
                         [](double value, const DateRangeHolder& span) { return value < span.endDate; });
    double total = 0;
    for (; it != spans.end() && it->startDate < end; ++it)
        total += std::min(end, it->endDate) - std::max(start, it->startDate);
    return total;
}

bool cancelled(const std::function<bool()>& isCancelled)
{
    return isCancelled && isCancelled();
}

} // namespace

QString ColumnReport::title(const AppActivityWithStrings& activity)
{
    const auto& a = activity.activity;
    if (!a.isPrivate) {
        if (a.windowTitle && !a.windowTitle->isEmpty()) return *a.windowTitle;
        if (a.documentTitle && !a.documentTitle->isEmpty()) return *a.documentTitle;
    }
    return activity.applicationTitle();
}

ColumnReport::Rows ColumnReport::rows(const std::shared_ptr<const ReportColumnGroupingWithContext>& report,
                                      const AppActivities& appActivityList,
                                      const TaskActivities& taskActivityList, double now,
                                      const std::optional<DateRangeHolder>& within,
                                      const std::function<bool()>& isCancelled)
{
    const auto source = std::make_shared<const ReportRow::Source>(ReportRow::Source{
        report,
        appActivityList ? appActivityList : std::make_shared<const std::vector<AppActivityWithStrings>>(),
        taskActivityList ? taskActivityList : std::make_shared<const std::vector<TaskActivity>>()});
    const std::vector<AppActivityWithStrings>& appActivities = *source->appActivities;
    const std::vector<TaskActivity>& taskActivities = *source->taskActivities;
    const ReportColumnGrouping& grouping = report->grouping();
    const ReportContext& context = report->context();
    const auto& included = grouping.settings().includedEntities;
    const Bits::ColumnMask groupedBy = grouping.groupedBy();
    const bool byTimespan = groupedBy & Bits::bit(ReportColumnType::timespan);
    const bool byTitle = groupedBy & Bits::bit(ReportColumnType::title);
    const double lower = within ? within->startDate : -std::numeric_limits<double>::infinity();
    const double upper = within ? within->endDate : std::numeric_limits<double>::infinity();

    std::vector<Item> items;
    items.reserve((included.taskActivities ? taskActivities.size() : 0) +
                  (included.appActivities ? appActivities.size() : 0));
    std::vector<DateRangeHolder> entrySpans;
    if (included.taskActivities) {
        for (size_t i = 0; i < taskActivities.size(); ++i) {
            const TaskActivity& entry = taskActivities[i];
            if (entry.isDeleted()) continue;
            const double start = std::max(entry.startDate, lower);
            const double end = std::min(entry.endDate.value_or(std::max(now, entry.startDate)), upper);
            if (!(end > start)) continue;
            items.push_back({start, end, end - start, -1 - int64_t(i),
                             context.resolvedProjectID(entry.projectID), entry.title.value_or(QString()),
                             entry.notes.value_or(QString())});
            entrySpans.push_back({start, end});
        }
    }
    if (included.appActivities) {
        // Time under an entry counts for the entry alone.
        const std::vector<DateRangeHolder> underEntries = collapseDateRanges(std::move(entrySpans));
        for (size_t i = 0; i < appActivities.size(); ++i) {
            const auto& activity = appActivities[i].activity;
            const double start = std::max(activity.startDate, lower);
            const double end = std::min(activity.endDate, upper);
            if (!(end > start)) continue;
            const double counted = end - start - covered(underEntries, start, end);
            if (!(counted > 0)) continue;
            items.push_back({start, end, counted, int64_t(i), context.resolvedProjectID(activity.projectID),
                             byTitle ? title(appActivities[i]) : QString(), QString()});
        }
    }
    if (cancelled(isCancelled)) return {};
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });

    // Groups in the order they first appear, each with its items in time order.
    std::unordered_map<ReportRowDescriptorWithHash, size_t> groupIndex;
    std::vector<ReportRowDescriptorWithHash> groupKeys;
    std::vector<std::vector<size_t>> groupItems;
    const Bits::ColumnMask keyColumns = groupedBy & ~Bits::bit(ReportColumnType::timespan);
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        ReportRowDescriptorWithHash key(keyColumns, item.projectID, item.title, item.notes, {});
        const auto [it, inserted] = groupIndex.try_emplace(key, groupKeys.size());
        if (inserted) {
            groupKeys.push_back(std::move(key));
            groupItems.emplace_back();
        }
        groupItems[it->second].push_back(i);
    }
    if (cancelled(isCancelled)) return {};

    struct Made {
        double start;
        size_t group;
        std::shared_ptr<const ReportRow> row;
    };
    std::vector<Made> made;
    made.reserve(groupKeys.size());
    const auto addRow = [&](size_t group, const size_t* first, const size_t* last) {
        std::vector<int64_t> members;
        std::vector<DateRangeHolder> spans; // items come in time order: joined as they come
        members.reserve(last - first);
        double duration = 0;
        for (const size_t* i = first; i != last; ++i) {
            const Item& item = items[*i];
            duration += item.counted;
            if (!spans.empty() && item.start <= spans.back().endDate)
                spans.back().endDate = std::max(spans.back().endDate, item.end);
            else
                spans.push_back({item.start, item.end});
            members.push_back(item.source);
        }
        ReportRowDescriptorWithHash descriptor =
            byTimespan ? groupKeys[group].withTimespan({spans.front().startDate, spans.back().endDate})
                       : groupKeys[group];
        made.push_back({items[*first].start, group,
                        std::make_shared<const ReportRow>(std::move(descriptor), source, std::move(members),
                                                          std::move(spans), duration)});
    };
    for (size_t g = 0; g < groupKeys.size(); ++g) {
        const std::vector<size_t>& members = groupItems[g];
        if (!byTimespan) {
            addRow(g, members.data(), members.data() + members.size());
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
            addRow(g, members.data() + runStart, members.data() + m);
            if (m < members.size()) {
                runStart = m;
                runEnd = items[members[m]].end;
            }
        }
    }
    if (cancelled(isCancelled)) return {};

    // Before any descriptor: in the order rows begin.
    std::stable_sort(made.begin(), made.end(),
                     [](const Made& a, const Made& b) { return a.start < b.start; });
    Rows result;
    std::vector<size_t> groupOfRow;
    result.reserve(made.size());
    groupOfRow.reserve(made.size());
    for (Made& m : made) {
        result.push_back(std::move(m.row));
        groupOfRow.push_back(m.group);
    }
    sortRows(result, report->sortDescriptors(), context, groupOfRow.data());
    return result;
}

void ColumnReport::sort(Rows& rows, const std::vector<ReportColumnSortDescriptor>& sortDescriptors,
                        const ReportContext& context)
{
    sortRows(rows, sortDescriptors, context, nullptr);
}

void ColumnReport::sortRows(Rows& rows, const std::vector<ReportColumnSortDescriptor>& sortDescriptors,
                            const ReportContext& context, const size_t* groupOfRow)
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
        const auto keyOf = [&](size_t i) {
            return descriptor.column->sortKey(rows[i]->nodeType(), rows[i]->duration(), context);
        };
        if (std::holds_alternative<double>(keyOf(0))) {
            for (size_t i = 0; i < rows.size(); ++i)
                columnKeys[i] = std::get<double>(keyOf(i));
        } else {
            // A text column's key is the same for every row of a group: one text per group.
            std::vector<qsizetype> textOfSlot(groupOfRow ? rows.size() : 0, -1);
            std::vector<qsizetype> textOfRow(rows.size());
            QStringList texts;
            for (size_t i = 0; i < rows.size(); ++i) {
                qsizetype* slot = groupOfRow ? &textOfSlot[groupOfRow[i]] : nullptr;
                if (slot && *slot >= 0) {
                    textOfRow[i] = *slot;
                    continue;
                }
                textOfRow[i] = texts.size();
                texts.append(std::get<QString>(keyOf(i)));
                if (slot) *slot = textOfRow[i];
            }
            QHash<QString, double> rank;
            for (const QString& text : std::as_const(texts))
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
            std::vector<double> rankOfText(texts.size());
            for (qsizetype t = 0; t < texts.size(); ++t)
                rankOfText[t] = rank.value(texts[t]);
            for (size_t i = 0; i < rows.size(); ++i)
                columnKeys[i] = rankOfText[textOfRow[i]];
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
    Rows sorted;
    sorted.reserve(rows.size());
    for (const size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

} // namespace ZelmorUI
