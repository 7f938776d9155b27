#include "platform/workspace/X11WorkspaceBackend.h"

#include "platform/windows/WindowList.h"

namespace platform::workspace {

RunningApplicationHandle X11WorkspaceBackend::frontmostApplication()
{
    const auto active = platform::windows::WindowList::activeWindow();
    if (!active) return nullptr;
    return runningApplication(active->processIdentifier, active->hints);
}

} // namespace platform::workspace
