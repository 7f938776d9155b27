#pragma once

#include "components/ui/FlatActivityGroup.h"
#include "components/ui/ReportRowDescriptorWithHash.h"

#include <QString>

#include <optional>
#include <vector>

namespace ZelmorUI {

// A row of the column report: the activities and time entries of one group, with
// the time they count for (see ColumnReport).
template <> class FlatActivityGroup<ReportRowDescriptorWithHash> final : public FlatActivityGroupBase {
public:
    // `titleText`: the row's grouping values as one line; `projectColor` the
    // colour of its project ("#rrggbb"), when it is grouped by one.
    FlatActivityGroup(ReportRowDescriptorWithHash nodeType, std::vector<ActivityWrapper> activities,
                      std::vector<ZelmorDatabase::DateRangeHolder> spans, double duration, QString titleText,
                      std::optional<QString> projectColor)
        : FlatActivityGroupBase(std::move(activities), std::move(spans), duration),
          m_nodeType(std::move(nodeType)), m_titleText(std::move(titleText)),
          m_projectColor(std::move(projectColor))
    {
    }

    const ReportRowDescriptorWithHash& nodeType() const { return m_nodeType; }

    // The project's colour when the row is grouped by project.
    ActivityListDetail firstDetailObject() const override;
    ActivityListDetail secondDetailObject() const override { return {}; }
    QString titleText() const override { return m_titleText; }
    // The grouped title; none when the report does not group by title.
    std::optional<QString> title() const override;
    QStringList images() const override;

private:
    ReportRowDescriptorWithHash m_nodeType;
    QString m_titleText;
    std::optional<QString> m_projectColor;
};

using ReportRow = FlatActivityGroup<ReportRowDescriptorWithHash>;

} // namespace ZelmorUI
