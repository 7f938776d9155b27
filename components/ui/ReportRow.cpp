#include "components/ui/ReportRow.h"

namespace ZelmorUI {

ActivityListDetail ReportRow::firstDetailObject() const
{
    if (!m_nodeType.isGroupedBy(ReportColumnType::project)) return {};
    const auto* project = m_report->context().project(m_nodeType.projectID());
    return {ActivityListDetail::Kind::project,
            project && project->backingEntity ? project->backingEntity->color : QString()};
}

QString ReportRow::titleText() const
{
    QStringList texts;
    for (const ReportColumn* column : m_report->grouping().columns())
        if (column->type() != ReportColumnType::duration)
            texts.append(column->text(m_nodeType, duration(), m_report->context()));
    return texts.join(QStringLiteral(" – "));
}

std::optional<QString> ReportRow::title() const
{
    if (!m_nodeType.isGroupedBy(ReportColumnType::title)) return std::nullopt;
    return m_nodeType.title();
}

QStringList ReportRow::images() const
{
    QStringList identifiers;
    for (const ActivityWrapper& activity : m_activities) {
        const auto* app = activity.appActivity();
        if (app && !identifiers.contains(app->activity.bundleIdentifier))
            identifiers.append(app->activity.bundleIdentifier);
    }
    return identifiers;
}

} // namespace ZelmorUI
