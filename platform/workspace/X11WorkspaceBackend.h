#pragma once

#include "platform/workspace/ProcWorkspaceBackend.h"

namespace platform::workspace {

// The /proc backend with the frontmost application of the desktop: the owner
// of the window list's active window (on X11 the window manager's
// _NET_ACTIVE_WINDOW, in a Wayland session the accessibility tree's active
// frame), as /proc knows that process, identified with what the window says of
// its application. An active window whose owner cannot be known for sure, or
// whose process cannot be read, gives no frontmost application rather than a
// wrong one; so does a desktop without either.
class X11WorkspaceBackend : public ProcWorkspaceBackend {
public:
    using ProcWorkspaceBackend::ProcWorkspaceBackend;

    RunningApplicationHandle frontmostApplication() override;
};

} // namespace platform::workspace
