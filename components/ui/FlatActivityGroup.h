#pragma once

#include "components/ui/ActivityListDisplayable.h"
#include "components/ui/FlatAppActivityGroupingMode.h"

#include <memory>
#include <vector>

namespace ZelmorUI {

// A row of a flat list: activities that share one value (an application, a
// title...), with their summed time.
class FlatActivityGroupProtocol : public ActivityListDisplayable {
public:
    // The group's application activities, in order of their start.
    virtual std::vector<ZelmorDatabase::AppActivityWithStrings> appActivities() const = 0;
    virtual std::optional<QString> title() const = 0;
    // Application identifiers of the icons the row shows.
    virtual QStringList images() const = 0;
};

// The shared part of flat groups: the activities, their time and spans.
class FlatActivityGroupBase : public FlatActivityGroupProtocol {
public:
    // `spans` are the counted spans, cut to the list's range; `duration` their sum.
    FlatActivityGroupBase(std::vector<ActivityWrapper> activities,
                          std::vector<ZelmorDatabase::DateRangeHolder> spans, double duration);

    std::optional<ZelmorDatabase::DateRangeHolder> dateRange() const override;
    double duration() const override { return m_duration; }
    std::vector<ActivityWrapper> activities() const override { return m_activities; }
    std::vector<ZelmorDatabase::DateRangeHolder> dateRanges() const override { return m_spans; }
    std::vector<ZelmorDatabase::AppActivityWithStrings> appActivities() const override;

protected:
    std::vector<ActivityWrapper> m_activities;
    std::vector<ZelmorDatabase::DateRangeHolder> m_spans;
    double m_duration = 0;
};

// A flat group keyed by a node type: an application, a title, a keyword ... for
// application lists; report rows use a node type of their own.
template <typename NodeType> class FlatActivityGroup;

template <>
class FlatActivityGroup<FlatAppActivityGroupingModeNodeType> final : public FlatActivityGroupBase {
public:
    FlatActivityGroup(FlatAppActivityGroupingModeNodeType nodeType, std::vector<ActivityWrapper> activities,
                      std::vector<ZelmorDatabase::DateRangeHolder> spans, double duration)
        : FlatActivityGroupBase(std::move(activities), std::move(spans), duration),
          m_nodeType(std::move(nodeType))
    {
    }

    const FlatAppActivityGroupingModeNodeType& nodeType() const { return m_nodeType; }
    // The keyword of a keyword row; none for other rows.
    std::optional<QString> keyword() const;

    ActivityListDetail firstDetailObject() const override;
    ActivityListDetail secondDetailObject() const override;
    QString titleText() const override;
    std::optional<QString> title() const override;
    QStringList images() const override;
    std::vector<PasteboardWritableWrappable> pasteboardObjects() const override;

private:
    FlatAppActivityGroupingModeNodeType m_nodeType;
};

using FlatAppActivityGroup = FlatActivityGroup<FlatAppActivityGroupingModeNodeType>;

} // namespace ZelmorUI
