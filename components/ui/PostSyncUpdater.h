#pragma once

#include <functional>

namespace ZelmorUI {

// Work the activity writer runs after each sync; it calls `completion` when done.
class PostSyncUpdater {
public:
    virtual ~PostSyncUpdater() = default;
    virtual void performPostSyncUpdate(std::function<void()> completion) = 0;
};

}  // namespace ZelmorUI
