#pragma once

#include <QString>

#include <optional>

namespace ZelmorUI {

// The tracker's status item as the status provider sees it. Main thread.
class StatusItemPresenter {
public:
    virtual ~StatusItemPresenter() = default;

    virtual void updateStatusItemProperties() = 0;
    // None hides the sync-status item.
    virtual void updateSyncStatusItemWithTitle(const std::optional<QString>& title) = 0;
};

} // namespace ZelmorUI
