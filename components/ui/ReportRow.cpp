#include "components/ui/ReportRow.h"

namespace ZelmorUI {

ActivityListDetail ReportRow::firstDetailObject() const
{
    if (!m_projectColor) return {};
    return {ActivityListDetail::Kind::project, *m_projectColor};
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
