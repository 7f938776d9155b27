#pragma once

#include "platform/windows/WindowInfo.h"

#include <QList>
#include <QRectF>

#include <optional>

namespace platform::windows {

// Where the window list comes from: the X server, or a list that tests set.
// Implementations are called from any thread and guard their own state.
class WindowListBackend {
public:
    virtual ~WindowListBackend();

    // Every window the backend knows of, on screen or not, front to back.
    virtual QList<WindowInfo> windows() = 0;

    // None when no window is active or its owner cannot be known for sure.
    virtual std::optional<ActiveWindow> activeWindow() = 0;

    // Frames of the screens in global coordinates; the primary screen first.
    virtual QList<QRectF> screenFrames() = 0;

    // Whether window names may be read. X11 has no such permission.
    virtual bool screenCaptureAccessGranted() { return true; }

    // Asks the user for that permission; returns whether it is granted now.
    virtual bool requestScreenCaptureAccess() { return screenCaptureAccessGranted(); }
};

} // namespace platform::windows
