#pragma once

#include "components/database/AppActivity.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ZelmorUI {

// Operations over the activities of a span.
class ActivityMerger {
public:
    // A project must hold at least this share of the span to be suggested for it.
    static constexpr double kMinimumShareForProjectGuess = 0.3;

    // The project whose activities cover most of the span (totalDuration seconds);
    // none when no project reaches kMinimumShareForProjectGuess of it. Ties go to the
    // project that started first, so the guess does not flicker.
    static std::optional<int64_t>
    guessAppropriateProject(const std::vector<ZelmorDatabase::AppActivity>& fromAppActivities,
                            double totalDuration);
};

} // namespace ZelmorUI
