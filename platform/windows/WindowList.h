#pragma once

#include "platform/windows/WindowInfo.h"
#include "platform/windows/WindowListBackend.h"

#include <QList>
#include <QRectF>

#include <memory>
#include <optional>

namespace platform::windows {

enum class DesktopElements { Include, Exclude };

// The window server's list of windows as the tracker reads it. Every call goes
// to the current backend: the session's (the X server named by DISPLAY, and
// the accessibility tree's frames in a Wayland session) unless a test has set
// another. With neither every answer is empty.
class WindowList {
public:
    // The windows on screen, front to back. Names are absent while screen-capture
    // access is not granted.
    static QList<WindowInfo> onScreenWindows(DesktopElements desktopElements = DesktopElements::Include);

    // The active window and its owner; none when either is unknown.
    static std::optional<ActiveWindow> activeWindow();
    static std::optional<pid_t> activeWindowProcessIdentifier();

    // Screen frames, the primary screen first.
    static QList<QRectF> screenFrames();

    // The screen-capture (window names) permission: a check without side
    // effects, and a request that may prompt the user.
    static bool screenCaptureAccessGranted();
    static bool requestScreenCaptureAccess();

    // The backend in use; setting none returns to the session's.
    static std::shared_ptr<WindowListBackend> backend();
    static void setBackend(std::shared_ptr<WindowListBackend> backend);
};

} // namespace platform::windows
