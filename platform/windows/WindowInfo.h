#pragma once

#include <QRectF>
#include <QString>

#include <sys/types.h>

#include <optional>

namespace platform::windows {

// Whether a window's contents may be captured by other processes. Windows that
// hide their contents (None) are left out of what the tracker reads.
enum class WindowSharingState { None = 0, ReadOnly = 1, ReadWrite = 2 };

// Stacking layers, ordered as a window server orders its levels: the higher,
// the nearer the user. Only Normal windows are application windows proper.
namespace WindowLayer {
inline constexpr int Desktop = -1000; // desktop background and icons, below everything
inline constexpr int Normal = 0;      // normal windows and dialogs
inline constexpr int Floating = 3;    // toolbars, utility palettes, splash screens
inline constexpr int Dock = 20;       // docks and panels
inline constexpr int Notification = 25;
inline constexpr int PopUpMenu = 101; // menus, drop-downs, combo lists
inline constexpr int Tooltip = 200;
inline constexpr int DragAndDrop = 500;
} // namespace WindowLayer

// What a window says of the application that shows it, for telling which
// desktop entry it belongs to: the toolkit's application id (GTK's
// _GTK_APPLICATION_ID, or the Wayland app id) and the two parts of WM_CLASS.
struct WindowApplicationHints {
    QString applicationId;
    QString classInstance;
    QString className;

    bool isEmpty() const { return applicationId.isEmpty() && classInstance.isEmpty() && className.isEmpty(); }
    friend bool operator==(const WindowApplicationHints&, const WindowApplicationHints&) = default;
};

// One window of the window list.
struct WindowInfo {
    // 0 when the owner is unknown (no pid set, or a client of another machine).
    pid_t ownerProcessIdentifier = 0;
    QString ownerName;
    quint32 windowNumber = 0;
    WindowSharingState sharingState = WindowSharingState::ReadOnly;
    // Absent when the window server does not let us read names; a window that
    // has no title has an empty one.
    std::optional<QString> name;
    std::optional<int> layer;
    // In global screen coordinates (y down), the window manager's frame included.
    std::optional<QRectF> bounds;
    bool isOnScreen = true;
    WindowApplicationHints hints;

    bool isDesktopElement() const { return layer && *layer <= WindowLayer::Desktop; }

    friend bool operator==(const WindowInfo&, const WindowInfo&) = default;
};

// The window that has the keyboard focus according to the window manager, and
// the process that owns it.
struct ActiveWindow {
    quint32 windowNumber = 0;
    pid_t processIdentifier = 0;
    WindowApplicationHints hints;
    // The window's title where the source gives it with the window (the
    // accessibility tree's frames do); absent otherwise.
    std::optional<QString> title;

    friend bool operator==(const ActiveWindow&, const ActiveWindow&) = default;
};

} // namespace platform::windows
