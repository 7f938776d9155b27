#include "platform/windows/WindowList.h"

#include "platform/windows/SessionWindowListBackend.h"

#include <QMutex>

namespace platform::windows {

namespace {

QMutex backendMutex;
std::shared_ptr<WindowListBackend> currentBackend;

std::shared_ptr<WindowListBackend> defaultBackend()
{
    static const auto session = std::make_shared<SessionWindowListBackend>();
    return session;
}

} // namespace

std::shared_ptr<WindowListBackend> WindowList::backend()
{
    QMutexLocker locker(&backendMutex);
    return currentBackend ? currentBackend : defaultBackend();
}

void WindowList::setBackend(std::shared_ptr<WindowListBackend> backend)
{
    QMutexLocker locker(&backendMutex);
    currentBackend = std::move(backend);
}

QList<WindowInfo> WindowList::onScreenWindows(DesktopElements desktopElements)
{
    const auto source = backend();
    const bool namesReadable = source->screenCaptureAccessGranted();
    QList<WindowInfo> result;
    for (WindowInfo& window : source->windows()) {
        if (!window.isOnScreen) continue;
        if (desktopElements == DesktopElements::Exclude && window.isDesktopElement()) continue;
        if (!namesReadable) window.name.reset();
        result.append(std::move(window));
    }
    return result;
}

std::optional<ActiveWindow> WindowList::activeWindow()
{
    return backend()->activeWindow();
}

std::optional<pid_t> WindowList::activeWindowProcessIdentifier()
{
    const auto active = activeWindow();
    if (!active) return std::nullopt;
    return active->processIdentifier;
}

QList<QRectF> WindowList::screenFrames()
{
    return backend()->screenFrames();
}

bool WindowList::screenCaptureAccessGranted()
{
    return backend()->screenCaptureAccessGranted();
}

bool WindowList::requestScreenCaptureAccess()
{
    return backend()->requestScreenCaptureAccess();
}

} // namespace platform::windows
