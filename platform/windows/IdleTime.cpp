#include "platform/windows/IdleTime.h"

#include "platform/foundation/Log.h"
#include "platform/windows/DisplaySession.h"
#include "platform/windows/SessionIdleTime.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace platform::windows {

namespace {

QMutex sourceMutex;
IdleTime::Source testSource;

// One connection kept open for the sampling loop, which asks every second. A
// broken connection is dropped and retried at most every few seconds, so a lost
// X server costs nothing per sample.
struct XConnection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    bool hasExtension = false;

    ~XConnection() { close(); }

    void close()
    {
        if (connection) xcb_disconnect(connection);
        connection = nullptr;
        hasExtension = false;
    }

    bool open(const QByteArray& displayName)
    {
        close();
        int screenNumber = 0;
        connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
        if (!connection || xcb_connection_has_error(connection)) {
            close();
            return false;
        }
        const xcb_setup_t* setup = xcb_get_setup(connection);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        if (!it.rem) {
            close();
            return false;
        }
        root = it.data->root;
        const xcb_query_extension_reply_t* extension =
            xcb_get_extension_data(connection, &xcb_screensaver_id);
        hasExtension = extension && extension->present;
        if (!hasExtension) {
            qCInfo(lcZelmor) << "The X server has no screensaver extension; idle time is unknown";
        }
        return true;
    }

    std::optional<double> query()
    {
        if (!connection || !hasExtension) return std::nullopt;
        xcb_generic_error_t* error = nullptr;
        xcb_screensaver_query_info_reply_t* reply = xcb_screensaver_query_info_reply(
            connection, xcb_screensaver_query_info(connection, root), &error);
        std::free(error);
        if (!reply) return std::nullopt;
        const double seconds = double(reply->ms_since_user_input) / 1000.0;
        std::free(reply);
        return seconds;
    }
};

std::optional<double> xIdleTime()
{
    static QMutex mutex;
    static XConnection x;
    static QElapsedTimer sinceLastAttempt;
    static QByteArray displayOfConnection;

    QMutexLocker locker(&mutex);
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        x.close();
        return std::nullopt;
    }
    if (x.connection && (xcb_connection_has_error(x.connection) || display != displayOfConnection)) x.close();
    if (!x.connection) {
        if (sinceLastAttempt.isValid() && sinceLastAttempt.elapsed() < 5000) return std::nullopt;
        sinceLastAttempt.start();
        displayOfConnection = display;
        if (!x.open(display)) return std::nullopt;
    }
    return x.query();
}

std::optional<double> systemIdleTime()
{
    const SessionIdleTime session(QDBusConnection::sessionBus(), QDBusConnection::systemBus());
    if (DisplaySession::isWayland()) {
        // XWayland's idle time knows nothing of input to Wayland windows.
        if (auto seconds = session.secondsSinceLastInput()) return seconds;
        return xIdleTime();
    }
    if (auto seconds = xIdleTime()) return seconds;
    return session.secondsSinceLastInput();
}

} // namespace

std::optional<double> IdleTime::secondsSinceLastInput()
{
    Source source;
    {
        QMutexLocker locker(&sourceMutex);
        source = testSource;
    }
    return source ? source() : systemIdleTime();
}

void IdleTime::setSourceForTesting(Source source)
{
    QMutexLocker locker(&sourceMutex);
    testSource = std::move(source);
}

std::optional<double> IdleTime::secondsSinceLastInputOnDisplay(const QString& displayName)
{
    XConnection x;
    if (!x.open(displayName.toLocal8Bit())) return std::nullopt;
    return x.query();
}

} // namespace platform::windows
