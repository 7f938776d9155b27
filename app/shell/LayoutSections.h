#pragma once

#include "app/shell/DashboardSection.h"
#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/Observable.h"

#include <QString>

#include <optional>
#include <vector>

// What the Activities and Reports pages show: their no-data sections when
// present (even when empty), else their current section, else nothing.
std::vector<DashboardSection>
combinedSections(const std::optional<std::vector<DashboardSection>>& noDataSections,
                 const std::optional<DashboardSection>& currentSection);

// The same over the pages' two sources; emits on every change of either.
platform::rx::Observable<std::vector<DashboardSection>>
combinedSections(const platform::rx::Observable<std::optional<std::vector<DashboardSection>>>& noDataSections,
                 const platform::rx::BehaviorRelay<std::optional<DashboardSection>>& currentSection);

// A grouping mode's own name as a part of a content identifier: without the
// module prefix "ZelmorUI.", wherever it occurs.
QString withoutModulePrefix(QString name);

// The total duration of the top level of an activity hierarchy: absent for an
// absent holder output, 0 for a root without children. Output has a `root`
// whose `children` have a `duration`.
template <typename Output> std::optional<double> totalDurationOfChildren(const std::optional<Output>& output)
{
    if (!output) return std::nullopt;
    double total = 0;
    for (const auto& child : output->root.children)
        total += child.duration;
    return total;
}
