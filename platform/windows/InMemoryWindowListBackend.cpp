#include "platform/windows/InMemoryWindowListBackend.h"

namespace platform::windows {

void InMemoryWindowListBackend::setWindows(QList<WindowInfo> windows)
{
    QMutexLocker locker(&m_mutex);
    m_windows = std::move(windows);
}

void InMemoryWindowListBackend::setActiveWindow(std::optional<ActiveWindow> window)
{
    QMutexLocker locker(&m_mutex);
    m_activeWindow = window;
}

void InMemoryWindowListBackend::setScreenFrames(QList<QRectF> frames)
{
    QMutexLocker locker(&m_mutex);
    m_screenFrames = std::move(frames);
}

void InMemoryWindowListBackend::setScreenCaptureAccessGranted(bool granted)
{
    QMutexLocker locker(&m_mutex);
    m_screenCaptureAccessGranted = granted;
}

int InMemoryWindowListBackend::screenCaptureAccessRequestCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_screenCaptureAccessRequests;
}

QList<WindowInfo> InMemoryWindowListBackend::windows()
{
    QMutexLocker locker(&m_mutex);
    return m_windows;
}

std::optional<ActiveWindow> InMemoryWindowListBackend::activeWindow()
{
    QMutexLocker locker(&m_mutex);
    return m_activeWindow;
}

QList<QRectF> InMemoryWindowListBackend::screenFrames()
{
    QMutexLocker locker(&m_mutex);
    return m_screenFrames;
}

bool InMemoryWindowListBackend::screenCaptureAccessGranted()
{
    QMutexLocker locker(&m_mutex);
    return m_screenCaptureAccessGranted;
}

bool InMemoryWindowListBackend::requestScreenCaptureAccess()
{
    QMutexLocker locker(&m_mutex);
    ++m_screenCaptureAccessRequests;
    return m_screenCaptureAccessGranted;
}

} // namespace platform::windows
