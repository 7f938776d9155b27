#pragma once

#include "components/ui/TimelineDataSource.h"

#include <memory>

namespace zelmor::test {

// The inputs of a timeline data source as relays a test sets: a one-day range,
// no activities, horizontal, active, every kind of element available.
struct TimelineInputRelays {
    static constexpr double kDay = 24 * 3600;
    static constexpr ZelmorDatabase::DateRangeHolder kDayOne{800000000, 800000000 + kDay};

    platform::rx::BehaviorRelay<ZelmorDatabase::DateRangeHolder> range{kDayOne};
    platform::rx::BehaviorRelay<std::vector<ZelmorDatabase::AppActivity>> apps{{}};
    platform::rx::BehaviorRelay<std::vector<ZelmorDatabase::TaskActivity>> tasks{{}};
    platform::rx::BehaviorRelay<std::vector<ZelmorUI::IntegrationEvent>> integrations{{}};
    platform::rx::BehaviorRelay<ZelmorUI::Orientation> orientation{ZelmorUI::Orientation::horizontal};
    platform::rx::BehaviorRelay<bool> active{true};
    platform::rx::BehaviorRelay<bool> layoutSupports{true};
    platform::rx::BehaviorRelay<bool> available{true};
    platform::rx::BehaviorRelay<std::optional<QString>> search{std::nullopt};
    platform::rx::BehaviorRelay<std::optional<ZelmorUI::ActivityPredicate>> filter{std::nullopt};
    // The selected projects' ids, as the project list's predicate.
    platform::rx::BehaviorRelay<std::optional<std::vector<int64_t>>> projects{std::nullopt};
    platform::rx::BehaviorRelay<double> primaryDimension{0};
    platform::rx::BehaviorRelay<ZelmorUI::TimelineEventAligner::WidthRecommendation> width{{}};

    ZelmorUI::TimelineDataSource::Inputs
    inputs(std::shared_ptr<const ZelmorUI::CalendarEventSource> calendar, platform::OperationQueue* queue,
           std::optional<platform::rx::Driver<double>> primaryDimensionDriver = std::nullopt) const
    {
        using ZelmorDatabase::AppActivityWithStrings;
        return {range.asDriver(),
                apps.asDriver().map([](const std::vector<ZelmorDatabase::AppActivity>& activities) {
                    std::vector<AppActivityWithStrings> wrapped;
                    for (const auto& a : activities)
                        wrapped.push_back({a, std::nullopt});
                    return ZelmorUI::TimelineHolder<AppActivityWithStrings>(std::move(wrapped));
                }),
                tasks.asDriver().map([](const std::vector<ZelmorDatabase::TaskActivity>& entries) {
                    return ZelmorUI::TimelineHolder<ZelmorDatabase::TaskActivity>(entries);
                }),
                std::move(calendar),
                integrations.asDriver(),
                orientation.asDriver(),
                active.asDriver(),
                layoutSupports.asDriver(),
                available.asDriver(),
                available.asDriver(),
                available.asDriver(),
                search.asDriver(),
                filter.asDriver(),
                projects.asDriver().map([](const std::optional<std::vector<int64_t>>& ids) {
                    std::optional<ZelmorUI::ActivityPredicate> predicate;
                    if (ids) predicate = ZelmorUI::ActivityPredicate::projects({ids->begin(), ids->end()});
                    return predicate;
                }),
                primaryDimensionDriver ? *primaryDimensionDriver : primaryDimension.asDriver(),
                width.asDriver(),
                queue};
    }
};

} // namespace zelmor::test
