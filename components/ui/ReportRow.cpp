#include "components/ui/ReportRow.h"

namespace ZelmorUI {

using ZelmorDatabase::AppActivityWithStrings;

std::optional<ZelmorDatabase::DateRangeHolder> ReportRow::dateRange() const
{
    if (m_spans.empty()) return std::nullopt;
    return ZelmorDatabase::DateRangeHolder{m_spans.front().startDate, m_spans.back().endDate};
}

std::vector<ActivityWrapper> ReportRow::activities() const
{
    std::vector<ActivityWrapper> activities;
    activities.reserve(m_members.size());
    // Pointers into the shared lists: the wrappers keep them alive, nothing is copied.
    for (const int64_t member : m_members) {
        if (member < 0)
            activities.emplace_back(ActivityWrapper::TaskActivityPointer(
                m_source->taskActivities, &(*m_source->taskActivities)[size_t(-1 - member)]));
        else
            activities.emplace_back(ActivityWrapper::AppActivityPointer(
                m_source->appActivities, &(*m_source->appActivities)[size_t(member)]));
    }
    return activities;
}

std::vector<AppActivityWithStrings> ReportRow::appActivities() const
{
    std::vector<AppActivityWithStrings> activities;
    for (const int64_t member : m_members)
        if (member >= 0) activities.push_back((*m_source->appActivities)[size_t(member)]);
    return activities;
}

ActivityListDetail ReportRow::firstDetailObject() const
{
    if (!m_nodeType.isGroupedBy(ReportColumnType::project)) return {};
    const auto* project = report().context().project(m_nodeType.projectID());
    return {ActivityListDetail::Kind::project,
            project && project->backingEntity ? project->backingEntity->color : QString()};
}

QString ReportRow::titleText() const
{
    QStringList texts;
    for (const ReportColumn* column : report().grouping().columns())
        if (column->type() != ReportColumnType::duration)
            texts.append(column->text(m_nodeType, m_duration, report().context()));
    return texts.join(QStringLiteral(" \u2013 "));
}

std::optional<QString> ReportRow::title() const
{
    if (!m_nodeType.isGroupedBy(ReportColumnType::title)) return std::nullopt;
    return m_nodeType.title();
}

QStringList ReportRow::images() const
{
    QStringList identifiers;
    for (const int64_t member : m_members) {
        if (member < 0) continue;
        const QString& identifier = (*m_source->appActivities)[size_t(member)].activity.bundleIdentifier;
        if (!identifiers.contains(identifier)) identifiers.append(identifier);
    }
    return identifiers;
}

} // namespace ZelmorUI
