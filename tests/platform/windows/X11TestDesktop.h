#pragma once

// A private X server and a stand-in window manager for tests and benchmarks of
// the X11 window list. Bare Xvfb has no window manager, so the properties a
// window manager keeps on the root window are set here by hand.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

#include "tests/support/XvfbServer.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace zelmor::test {

// Creates client windows and keeps the root window's EWMH properties as a
// window manager would.
class FakeWindowManager {
public:
    explicit FakeWindowManager(const QString& display)
    {
        int screenNumber = 0;
        m_c = xcb_connect(display.toLatin1().constData(), &screenNumber);
        if (xcb_connection_has_error(m_c)) return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;
        m_visual = it.data->root_visual;
    }
    ~FakeWindowManager()
    {
        if (m_c) xcb_disconnect(m_c);
    }
    FakeWindowManager(const FakeWindowManager&) = delete;
    FakeWindowManager& operator=(const FakeWindowManager&) = delete;

    bool isConnected() const { return m_c && !xcb_connection_has_error(m_c); }
    xcb_window_t root() const { return m_root; }

    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // A mapped top-level window (or a child of parent, as a reparenting window
    // manager's frame holds its client).
    xcb_window_t createWindow(const QString& title, quint32 pid, int x = 10, int y = 10, int width = 200,
                              int height = 100, xcb_window_t parent = XCB_WINDOW_NONE)
    {
        const xcb_window_t w = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w,
                          parent != XCB_WINDOW_NONE ? parent : xcb_window_t(m_root), int16_t(x), int16_t(y),
                          uint16_t(width), uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, m_visual, 0,
                          nullptr);
        setTitle(w, title);
        if (pid) setCardinals(w, "_NET_WM_PID", {pid});
        xcb_map_window(m_c, w);
        return w;
    }

    void setTitle(xcb_window_t w, const QString& title) { setUtf8(w, "_NET_WM_NAME", title.toUtf8()); }
    void setUtf8(xcb_window_t w, const char* property, const QByteArray& value)
    {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom(property), atom("UTF8_STRING"), 8,
                            uint32_t(value.size()), value.constData());
    }
    void setString(xcb_window_t w, xcb_atom_t property, const QByteArray& latin1)
    {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, property, XCB_ATOM_STRING, 8,
                            uint32_t(latin1.size()), latin1.constData());
    }
    void setCardinals(xcb_window_t w, const char* property, const QList<quint32>& values)
    {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom(property), XCB_ATOM_CARDINAL, 32,
                            uint32_t(values.size()), values.constData());
    }
    void setAtoms(xcb_window_t w, const char* property, const QList<const char*>& names)
    {
        QList<xcb_atom_t> atoms;
        for (const char* name : names)
            atoms.append(atom(name));
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom(property), XCB_ATOM_ATOM, 32,
                            uint32_t(atoms.size()), atoms.constData());
    }
    void deleteProperty(xcb_window_t w, const char* property) { xcb_delete_property(m_c, w, atom(property)); }

    // What a window manager publishes: the managed windows bottom to top.
    void setStacking(const QList<xcb_window_t>& bottomToTop)
    {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_CLIENT_LIST_STACKING"),
                            XCB_ATOM_WINDOW, 32, uint32_t(bottomToTop.size()), bottomToTop.constData());
    }
    void setActive(xcb_window_t w)
    {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW,
                            32, 1, &w);
    }

    void unmap(xcb_window_t w) { xcb_unmap_window(m_c, w); }
    void move(xcb_window_t w, int x, int y)
    {
        const uint32_t position[] = {uint32_t(x), uint32_t(y)};
        xcb_configure_window(m_c, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    }
    void destroy(xcb_window_t w) { xcb_destroy_window(m_c, w); }

    // Asks the window manager to activate a window, as a task bar does.
    void requestActivation(xcb_window_t w)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = w;
        event.type = atom("_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 2; // from a pager
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_c, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_c);
    }

    // Waits until the server has handled everything sent so far.
    void sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

private:
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_visualid_t m_visual = 0;
};

// A real window manager (openbox) on a private X server: it publishes the
// EWMH properties and activates the windows it maps, as a desktop does.
class OpenboxDesktop {
public:
    OpenboxDesktop()
    {
        if (m_server.display().isEmpty()) {
            m_problem = m_server.problem();
            return;
        }
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty()) {
            m_problem = QStringLiteral("openbox is not installed");
            return;
        }
        m_openbox.setProcessEnvironment(environment());
        m_openbox.setProcessChannelMode(QProcess::MergedChannels);
        m_openbox.start(openbox, {QStringLiteral("--sm-disable")});
        FakeWindowManager probe(m_server.display());
        const QDeadlineTimer deadline(15000);
        while (probe.isConnected() && !deadline.hasExpired() && m_openbox.state() != QProcess::NotRunning) {
            xcb_connection_t* c = xcb_connect(m_server.display().toLatin1().constData(), nullptr);
            const xcb_atom_t check = probe.atom("_NET_SUPPORTING_WM_CHECK");
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                c, xcb_get_property(c, 0, probe.root(), check, XCB_ATOM_WINDOW, 0, 1), nullptr);
            const bool up = reply && xcb_get_property_value_length(reply) == 4;
            std::free(reply);
            xcb_disconnect(c);
            if (up) {
                m_ready = true;
                return;
            }
            QThread::msleep(50);
        }
        m_problem = QStringLiteral("openbox did not start");
    }
    ~OpenboxDesktop()
    {
        if (m_openbox.state() != QProcess::NotRunning) {
            m_openbox.terminate();
            if (!m_openbox.waitForFinished(5000)) m_openbox.kill();
            m_openbox.waitForFinished(3000);
        }
    }
    OpenboxDesktop(const OpenboxDesktop&) = delete;
    OpenboxDesktop& operator=(const OpenboxDesktop&) = delete;

    bool isReady() const { return m_ready; }
    QString problem() const { return m_problem; }
    QString display() const { return m_server.display(); }
    // Whether the window manager still runs, and what it said, for failure messages.
    QString state()
    {
        return QStringLiteral("openbox %1 (exit %2): %3")
            .arg(m_openbox.state() == QProcess::Running ? QStringLiteral("running") : QStringLiteral("ended"))
            .arg(m_openbox.exitCode())
            .arg(QString::fromLocal8Bit(m_openbox.readAll()).right(500));
    }

    // For a program of this desktop.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_server.display());
        return environment;
    }

private:
    XvfbServer m_server;
    QProcess m_openbox;
    QString m_problem;
    bool m_ready = false;
};

} // namespace zelmor::test
