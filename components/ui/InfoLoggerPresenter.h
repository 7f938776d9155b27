#pragma once

namespace ZelmorUI {

// The tracker's status item as the sampling loop sees it. Called on the main thread.
class InfoLoggerPresenter {
public:
    virtual ~InfoLoggerPresenter() = default;

    // The item follows the loop's appearsActive.
    virtual void updateStatusItemTransparency() = 0;
};

} // namespace ZelmorUI
