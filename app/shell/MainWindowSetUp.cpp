#include "app/shell/MainWindowSetUp.h"

namespace MainWindowSetUp {

void updateScreenDurationTracking(std::unique_ptr<ZelmorUI::ScreenDurationTracker>& tracker,
                                  const std::optional<QString>& contentIdentifier, bool windowIsKey)
{
    const bool same = (!tracker && !contentIdentifier) ||
                      (tracker && contentIdentifier && tracker->screenName() == *contentIdentifier);
    if (same && windowIsKey) return;
    if (tracker) {
        tracker->endTracking();
        tracker.reset();
    }
    if (!same && windowIsKey && contentIdentifier) {
        tracker = std::make_unique<ZelmorUI::ScreenDurationTracker>(*contentIdentifier);
        tracker->startTracking();
    }
}

std::optional<int> restoredLayoutRow(std::optional<bool> restoresMostRecentLayout,
                                     std::optional<qint64> mostRecentLayoutIndex, int visibleLayoutCount)
{
    const qint64 index = restoresMostRecentLayout.value_or(true) ? mostRecentLayoutIndex.value_or(0) : 0;
    if (index <= 0 || index >= visibleLayoutCount) return std::nullopt;
    return int(index);
}

} // namespace MainWindowSetUp
