#pragma once

#include "platform/windows/WindowListBackend.h"

#include <QMutex>

namespace platform::windows {

// A window list that tests set, standing in for the window server.
class InMemoryWindowListBackend : public WindowListBackend {
public:
    // Front to back, as the window server would list them.
    void setWindows(QList<WindowInfo> windows);
    void setActiveWindow(std::optional<ActiveWindow> window);
    void setScreenFrames(QList<QRectF> frames);
    // A request does not grant the permission by itself (the user answers later).
    void setScreenCaptureAccessGranted(bool granted);
    int screenCaptureAccessRequestCount() const;

    QList<WindowInfo> windows() override;
    std::optional<ActiveWindow> activeWindow() override;
    QList<QRectF> screenFrames() override;
    bool screenCaptureAccessGranted() override;
    bool requestScreenCaptureAccess() override;

private:
    mutable QMutex m_mutex;
    QList<WindowInfo> m_windows;
    std::optional<ActiveWindow> m_activeWindow;
    QList<QRectF> m_screenFrames;
    bool m_screenCaptureAccessGranted = true;
    int m_screenCaptureAccessRequests = 0;
};

} // namespace platform::windows
