#pragma once

#include "platform/accessibility/Element.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <optional>

namespace platform::ax {

class AtspiConnection;

// A top-level window of an application as the accessibility tree shows it.
struct DesktopFrame {
    pid_t processIdentifier = 0;
    Element frame;
    QString title;
    std::optional<QRectF> bounds;
    bool active = false;
};

// The windows of the desktop's applications read from the accessibility bus,
// for sessions where no window server tells them (Wayland): the frame in the
// active state is the one in front, its title is the frame's name and the
// process is that of the application's bus connection.
//
// The frame found active last time is asked first; only when it is no longer
// active are the applications scanned. Every call is bounded by the timeout.
class DesktopFrames {
public:
    // The frames of the accessibility bus of the session, opened on first use;
    // none while no accessibility bus answers.
    static std::shared_ptr<DesktopFrames> shared();

    // The applications' frames, the active one first. Empty when nothing answers.
    QList<DesktopFrame> frames(int timeoutMilliseconds = 1000);
    // The active frame, without its bounds; none when no application has one.
    std::optional<DesktopFrame> activeFrame(int timeoutMilliseconds = 1000);

    // The application elements of the desktop, as the registry lists them.
    // Public for what scans them another way; the lookups above use it.
    QList<Element> applications(int timeoutMilliseconds);

private:
    explicit DesktopFrames(std::shared_ptr<AtspiConnection> connection);

    std::shared_ptr<AtspiConnection> m_connection;
    std::mutex m_mutex;
    Element m_lastActiveFrame;
    pid_t m_lastActivePid = 0;
};

} // namespace platform::ax
