#pragma once

#include "platform/workspace/ProcWorkspaceBackend.h"

namespace platform::workspace {

// The /proc backend with the frontmost application of an X11 desktop: the
// owner of the window manager's active window (_NET_ACTIVE_WINDOW and its
// _NET_WM_PID, from the window list), as /proc knows that process. An active
// window whose owner cannot be known for sure, or whose process cannot be read,
// gives no frontmost application rather than a wrong one; so does a desktop
// without an X server.
class X11WorkspaceBackend : public ProcWorkspaceBackend {
public:
    using ProcWorkspaceBackend::ProcWorkspaceBackend;

    RunningApplicationHandle frontmostApplication() override;
};

} // namespace platform::workspace
