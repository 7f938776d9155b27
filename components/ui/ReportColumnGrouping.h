#pragma once

#include "components/ui/ActivityType.h"
#include "components/ui/ReportColumn.h"
#include "components/ui/ReportColumnType.h"
#include "components/ui/ReportRowDescriptorWithHash.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace ZelmorUI {

// Which columns the column report shows and what it counts. Rows group the
// counted activities by every shown column but the duration, which sums them:
//
//   columns project, title, duration     columns project, title, timespan, duration
//   Client › Web   Homepage   2h 5m       Client › Web   Homepage   09:00 – 10:30   1h 30m
//   Client › Web   Review       35m       Client › Web   Homepage   14:00 – 14:35     35m
//   (Unassigned)   Mail       1h 10m      ...
//
// With the timespan column, a group is split into runs of activities that overlap or
// touch one another; each run is a row from its first start to its last end.
class ReportColumnGrouping {
public:
    struct Settings {
        // What the report counts. With both kinds, time under a time entry counts once,
        // for the entry: the activities recorded meanwhile only for what lies outside it.
        struct IncludedEntities {
            bool appActivities = true;
            bool taskActivities = true;

            QSet<ActivityType> includedActivityTypes() const;
            bool operator==(const IncludedEntities&) const = default;
        };

        QSet<ReportColumnType> columns;
        IncludedEntities includedEntities;

        // Project, title and duration, of activities and time entries.
        static Settings defaultSettings();

        // {"columns": ["duration", ...], "includedEntities": {"appActivities": true,
        // "taskActivities": true}}; column names of a later version are skipped, a
        // malformed value is refused as a whole.
        QJsonObject toJson() const;
        static std::optional<Settings> fromJson(const QJsonObject& object);

        bool operator==(const Settings&) const = default;
    };

    explicit ReportColumnGrouping(Settings settings = Settings::defaultSettings());

    const Settings& settings() const { return m_settings; }
    // The shown columns, in table order.
    const std::vector<const ReportColumn*>& columns() const { return m_columns; }
    // The columns rows are grouped by: the shown ones but the duration.
    ReportRowDescriptorWithHash::ColumnMask groupedBy() const { return m_groupedBy; }

    // "columns" (the shown raw values joined by commas, in table order), one Bool per
    // column ("column_duration", ...), "appActivitiesIncluded" and "taskActivitiesIncluded".
    QVariantMap attributesForAnalyticsEvents() const;

    // Every column, in the order the table shows them; never empty.
    static const std::vector<const ReportColumn*>& allColumns();
    static const QHash<ReportColumnType, const ReportColumn*>& allColumnsByType();

private:
    Settings m_settings;
    std::vector<const ReportColumn*> m_columns;
    ReportRowDescriptorWithHash::ColumnMask m_groupedBy = 0;
};

} // namespace ZelmorUI
