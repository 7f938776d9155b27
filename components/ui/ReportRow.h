#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/database/TaskActivity.h"
#include "components/ui/FlatActivityGroup.h"
#include "components/ui/ReportColumnGroupingWithContext.h"
#include "components/ui/ReportRowDescriptorWithHash.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ZelmorUI {

// A row of the column report: the activities and time entries of one group, with
// the time they count for (see ColumnReport). Rows point into the lists they were
// computed from, which they share, so a year's report copies no activity.
template <> class FlatActivityGroup<ReportRowDescriptorWithHash> final : public FlatActivityGroupProtocol {
public:
    // What every row of one computation refers to.
    struct Source {
        std::shared_ptr<const ReportColumnGroupingWithContext> report;
        std::shared_ptr<const std::vector<ZelmorDatabase::AppActivityWithStrings>> appActivities;
        std::shared_ptr<const std::vector<ZelmorDatabase::TaskActivity>> taskActivities;
    };

    // `members`, in time order: an index into the source's activities, or -1 minus
    // an index into its time entries. `spans`: the members' counted spans, ascending
    // and joined; `duration` the seconds they count for.
    FlatActivityGroup(ReportRowDescriptorWithHash nodeType, std::shared_ptr<const Source> source,
                      std::vector<int64_t> members, std::vector<ZelmorDatabase::DateRangeHolder> spans,
                      double duration)
        : m_nodeType(std::move(nodeType)), m_source(std::move(source)), m_members(std::move(members)),
          m_spans(std::move(spans)), m_duration(duration)
    {
    }

    const ReportRowDescriptorWithHash& nodeType() const { return m_nodeType; }
    const ReportColumnGroupingWithContext& report() const { return *m_source->report; }

    std::optional<ZelmorDatabase::DateRangeHolder> dateRange() const override;
    double duration() const override { return m_duration; }
    std::vector<ActivityWrapper> activities() const override;
    std::vector<ZelmorDatabase::DateRangeHolder> dateRanges() const override { return m_spans; }
    std::vector<ZelmorDatabase::AppActivityWithStrings> appActivities() const override;
    // The project's colour ("#rrggbb", empty for none) when the row is grouped by project.
    ActivityListDetail firstDetailObject() const override;
    ActivityListDetail secondDetailObject() const override { return {}; }
    // The shown grouping values as their cells show them, joined by dashes.
    QString titleText() const override;
    // The grouped title; none when the report does not group by title.
    std::optional<QString> title() const override;
    QStringList images() const override;

private:
    ReportRowDescriptorWithHash m_nodeType;
    std::shared_ptr<const Source> m_source;
    std::vector<int64_t> m_members;
    std::vector<ZelmorDatabase::DateRangeHolder> m_spans;
    double m_duration = 0;
};

using ReportRow = FlatActivityGroup<ReportRowDescriptorWithHash>;

} // namespace ZelmorUI
