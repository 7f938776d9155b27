#include "components/ui/ActivityMerger.h"

#include <map>

namespace ZelmorUI {

std::optional<int64_t>
ActivityMerger::guessAppropriateProject(const std::vector<ZelmorDatabase::AppActivity>& fromAppActivities,
                                        double totalDuration)
{
    if (!(totalDuration > 0)) return std::nullopt;
    struct Share {
        double seconds = 0;
        size_t firstSeen = 0;
    };
    std::map<int64_t, Share> shares;
    for (size_t i = 0; i < fromAppActivities.size(); ++i) {
        const auto& activity = fromAppActivities[i];
        if (!activity.projectID || activity.duration() <= 0) continue;
        auto [it, inserted] = shares.try_emplace(*activity.projectID, Share{0, i});
        it->second.seconds += activity.duration();
    }
    std::optional<int64_t> best;
    Share bestShare;
    for (const auto& [project, share] : shares) {
        if (!best || share.seconds > bestShare.seconds ||
            (share.seconds == bestShare.seconds && share.firstSeen < bestShare.firstSeen)) {
            best = project;
            bestShare = share;
        }
    }
    if (!best || bestShare.seconds < kMinimumShareForProjectGuess * totalDuration) return std::nullopt;
    return best;
}

} // namespace ZelmorUI
