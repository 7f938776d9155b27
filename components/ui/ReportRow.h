#pragma once

#include "components/ui/FlatActivityGroup.h"
#include "components/ui/ReportColumnGroupingWithContext.h"
#include "components/ui/ReportRowDescriptorWithHash.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace ZelmorUI {

// A row of the column report: the activities and time entries of one group, with
// the time they count for (see ColumnReport).
template <> class FlatActivityGroup<ReportRowDescriptorWithHash> final : public FlatActivityGroupBase {
public:
    // `report`: what the row was computed with; its texts are made from it when asked.
    FlatActivityGroup(ReportRowDescriptorWithHash nodeType, std::vector<ActivityWrapper> activities,
                      std::vector<ZelmorDatabase::DateRangeHolder> spans, double duration,
                      std::shared_ptr<const ReportColumnGroupingWithContext> report)
        : FlatActivityGroupBase(std::move(activities), std::move(spans), duration),
          m_nodeType(std::move(nodeType)), m_report(std::move(report))
    {
    }

    const ReportRowDescriptorWithHash& nodeType() const { return m_nodeType; }
    const ReportColumnGroupingWithContext& report() const { return *m_report; }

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
    std::shared_ptr<const ReportColumnGroupingWithContext> m_report;
};

using ReportRow = FlatActivityGroup<ReportRowDescriptorWithHash>;

} // namespace ZelmorUI
