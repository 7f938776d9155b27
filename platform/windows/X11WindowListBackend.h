#pragma once

#include "platform/windows/WindowListBackend.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform::windows {

// The window list of an X11 desktop, read from the window manager's EWMH
// properties: _NET_CLIENT_LIST_STACKING for the windows and their order,
// _NET_ACTIVE_WINDOW for the active one, and per window _NET_WM_PID,
// _NET_WM_NAME (or WM_NAME), WM_CLASS, _GTK_APPLICATION_ID,
// _NET_WM_WINDOW_TYPE, _NET_WM_STATE, _NET_WM_DESKTOP, _NET_FRAME_EXTENTS and
// the client's pid from the X-Resource extension.
//
// What was read is kept and watched: the backend selects property, structure
// and substructure events on the root and on every listed window, and reads
// again only what an event said changed. A read costs one round trip (after
// which every earlier event has arrived) and the requests for what changed,
// all sent before the first reply is awaited.
//
// A window's process is its _NET_WM_PID, else the pid the server knows its
// client by (X-Resource), which also wins where the client runs in another pid
// namespace (Flatpak and other sandboxes state their own numbering).
//
// Layers by window type (the first type the window lists that we know; none
// means normal): normal and dialog windows 0; toolbar, utility and splash 3;
// dock 20; notification 25; menu, drop-down, pop-up menu and combo 101;
// tooltip 200; drag-and-drop 500; desktop -1000 (a desktop element).
//
// A window is on screen while it is mapped (viewable), not hidden (minimised)
// and on the current desktop or on all of them. Bounds are in root
// coordinates and include the frame the window manager draws.
//
// The pid of a window whose WM_CLIENT_MACHINE names another host is unknown:
// it belongs to a process on that host.
//
// One connection per backend, opened at the first read and reopened when it
// breaks; while no X server answers, every read is empty and a new connection
// is tried at most once a second.
class X11WindowListBackend : public WindowListBackend {
public:
    // An empty display name means the one DISPLAY names at each connection.
    explicit X11WindowListBackend(QString displayName = {});
    ~X11WindowListBackend() override;
    X11WindowListBackend(const X11WindowListBackend&) = delete;
    X11WindowListBackend& operator=(const X11WindowListBackend&) = delete;

    QList<WindowInfo> windows() override;
    std::optional<ActiveWindow> activeWindow() override;
    // RandR monitors (the primary first) where the server has RandR 1.5,
    // otherwise the root window as one screen.
    QList<QRectF> screenFrames() override;

    struct Connection;
    struct CachedWindow;

    // The owner of a window from its _NET_WM_PID, whether WM_CLIENT_MACHINE
    // names this host, and the server's client pid; 0 when unknown.
    static pid_t ownerProcess(std::optional<quint32> windowPid, bool onLocalMachine,
                              std::optional<quint32> clientPid,
                              const std::function<bool(pid_t)>& inAnotherPidNamespace);

private:
    // The live connection, or null without an X server. Call with m_mutex held.
    Connection* connection();
    // Takes in the events up to now and the root window's lists; false when
    // the connection broke.
    static bool refresh(Connection& x);
    // Reads what changed of these windows; drops those that have gone.
    static void readDirtyWindows(Connection& x, const QList<quint32>& windows);

    QMutex m_mutex;
    const QString m_displayName;
    std::unique_ptr<Connection> m_connection;
    QByteArray m_connectedDisplay;
    QElapsedTimer m_sinceFailedAttempt;
};

} // namespace platform::windows
