#include "platform/windows/SessionWindowListBackend.h"

#include "platform/accessibility/DesktopFrames.h"
#include "platform/windows/DisplaySession.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSet>

namespace platform::windows {

namespace {

// A sample waits no longer than this for the accessibility bus.
constexpr int kFramesTimeoutMs = 1000;

WindowInfo windowOf(const platform::ax::DesktopFrame& frame)
{
    WindowInfo info;
    info.ownerProcessIdentifier = frame.processIdentifier;
    info.name = frame.title;
    info.layer = WindowLayer::Normal;
    info.bounds = frame.bounds;
    info.isOnScreen = true;
    return info;
}

} // namespace

SessionWindowListBackend::SessionWindowListBackend(std::shared_ptr<X11WindowListBackend> x11)
    : m_x11(std::move(x11))
{
}

bool SessionWindowListBackend::usesFrames() const
{
    return DisplaySession::isWayland() || qEnvironmentVariableIsEmpty("DISPLAY");
}

QList<WindowInfo> SessionWindowListBackend::windows()
{
    QList<WindowInfo> windows = m_x11->windows();
    if (!usesFrames()) return windows;
    const auto desktop = platform::ax::DesktopFrames::shared();
    if (!desktop) return windows;
    QSet<pid_t> x11Owners;
    for (const WindowInfo& window : windows)
        x11Owners.insert(window.ownerProcessIdentifier);
    // The frames go first: with a Wayland window in front, X11's order says
    // nothing of it.
    QList<WindowInfo> result;
    for (const platform::ax::DesktopFrame& frame : desktop->frames(kFramesTimeoutMs))
        if (!x11Owners.contains(frame.processIdentifier)) result << windowOf(frame);
    result << windows;
    return result;
}

std::optional<ActiveWindow> SessionWindowListBackend::activeWindow()
{
    if (auto active = m_x11->activeWindow()) return active;
    if (!usesFrames()) return std::nullopt;
    const auto desktop = platform::ax::DesktopFrames::shared();
    if (!desktop) return std::nullopt;
    const auto frame = desktop->activeFrame(kFramesTimeoutMs);
    if (!frame || frame->processIdentifier <= 0) return std::nullopt;
    return ActiveWindow{0, frame->processIdentifier, {}, frame->title};
}

QList<QRectF> SessionWindowListBackend::screenFrames()
{
    QList<QRectF> frames = m_x11->screenFrames();
    if (!frames.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return frames;
    if (QScreen* primary = QGuiApplication::primaryScreen()) frames << QRectF(primary->geometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) frames << QRectF(screen->geometry());
    return frames;
}

} // namespace platform::windows
