#include "platform/workspace/X11WorkspaceBackend.h"

#include "platform/windows/WindowList.h"

namespace platform::workspace {

RunningApplicationHandle X11WorkspaceBackend::frontmostApplication()
{
    const auto pid = platform::windows::WindowList::activeWindowProcessIdentifier();
    if (!pid) return nullptr;
    return runningApplication(*pid);
}

} // namespace platform::workspace
