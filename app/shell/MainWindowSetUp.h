#pragma once

#include "components/ui/ScreenDurationTracker.h"

#include <QString>

#include <memory>
#include <optional>

// Decisions of the main window's set-up that depend only on their inputs.
namespace MainWindowSetUp {

// The screen-time tracker of the shown page: kept while the same page stays
// shown in the key window; else ended, and a new one started for the page
// when the window is key.
void updateScreenDurationTracking(std::unique_ptr<ZelmorUI::ScreenDurationTracker>& tracker,
                                  const std::optional<QString>& contentIdentifier, bool windowIsKey);

// The sidebar row of the page to show again at launch: none for the first page,
// when restoring is off ("MainWindowController_restoresMostRecentLayout",
// unset: on) or when the stored index ("MainWindowController_mostRecentLayoutIndex",
// unset: 0) names no visible page.
std::optional<int> restoredLayoutRow(std::optional<bool> restoresMostRecentLayout,
                                     std::optional<qint64> mostRecentLayoutIndex, int visibleLayoutCount);

} // namespace MainWindowSetUp
