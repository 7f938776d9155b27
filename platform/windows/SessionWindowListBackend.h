#pragma once

#include "platform/windows/WindowListBackend.h"
#include "platform/windows/X11WindowListBackend.h"

#include <memory>

namespace platform::windows {

// The window list of the session: the X server's (EWMH) where it has an
// active window; in a Wayland session, or when a Wayland-native window is in
// front of XWayland (no X11 window is active then), the accessibility tree's
// frames: the active frame is the active window, with its title, and the
// frames of processes that own no X11 window join the list. Screen frames come
// from the X server, else from the Qt screens.
class SessionWindowListBackend : public WindowListBackend {
public:
    explicit SessionWindowListBackend(
        std::shared_ptr<X11WindowListBackend> x11 = std::make_shared<X11WindowListBackend>());

    QList<WindowInfo> windows() override;
    std::optional<ActiveWindow> activeWindow() override;
    QList<QRectF> screenFrames() override;

private:
    // Whether the accessibility tree is to be asked: in a Wayland session, or
    // with no X server at all.
    bool usesFrames() const;

    std::shared_ptr<X11WindowListBackend> m_x11;
};

} // namespace platform::windows
