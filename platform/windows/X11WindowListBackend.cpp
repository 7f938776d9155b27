#include "platform/windows/X11WindowListBackend.h"

#include "platform/foundation/Log.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QSysInfo>

#include <xcb/randr.h>
#include <xcb/res.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdlib>
#include <cstring>
#include <limits>

#include <unistd.h>

namespace platform::windows {

namespace {

constexpr qint64 kReconnectIntervalMs = 1000;
// Property lengths are in 32-bit units; they bound what a misbehaving client
// can make us read.
constexpr uint32_t kWindowListLength = 65536;
constexpr uint32_t kNameLength = 4096;
constexpr uint32_t kShortStringLength = 256;
constexpr uint32_t kAtomListLength = 64;
constexpr uint32_t kAllDesktops = 0xFFFFFFFF;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// xcb's reply functions all share one shape; errors (a window that has gone)
// give no reply.
template <typename T, typename Cookie, typename Fetch>
Reply<T> awaitReply(xcb_connection_t* c, Cookie cookie, Fetch fetch)
{
    xcb_generic_error_t* error = nullptr;
    Reply<T> reply(fetch(c, cookie, &error));
    std::free(error);
    return reply;
}

Reply<xcb_get_property_reply_t> awaitProperty(xcb_connection_t* c, xcb_get_property_cookie_t cookie)
{
    return awaitReply<xcb_get_property_reply_t>(c, cookie, xcb_get_property_reply);
}

xcb_get_property_cookie_t requestProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                          xcb_atom_t type, uint32_t length)
{
    return xcb_get_property(c, 0, window, property, type, 0, length);
}

QList<quint32> values32(const xcb_get_property_reply_t* reply, xcb_atom_t type)
{
    QList<quint32> values;
    if (!reply || reply->type != type || reply->format != 32) return values;
    const int count = xcb_get_property_value_length(reply) / 4;
    const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
}

std::optional<quint32> value32(const xcb_get_property_reply_t* reply, xcb_atom_t type)
{
    const QList<quint32> values = values32(reply, type);
    if (values.isEmpty()) return std::nullopt;
    return values.first();
}

// The bytes of an 8-bit property of any type; none when the property is unset.
std::optional<QByteArray> bytes8(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8) return std::nullopt;
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                      xcb_get_property_value_length(reply));
}

QString text(QByteArray value, bool utf8)
{
    while (value.endsWith('\0'))
        value.chop(1);
    return utf8 ? QString::fromUtf8(value) : QString::fromLatin1(value);
}

// Short host names are compared, since clients set WM_CLIENT_MACHINE either
// way, qualified or not.
bool isLocalMachine(QByteArray machine, const QByteArray& localHost)
{
    while (machine.endsWith('\0'))
        machine.chop(1);
    if (machine.isEmpty() || machine == "localhost") return true;
    const auto shortName = [](const QByteArray& name) {
        const qsizetype dot = name.indexOf('.');
        return (dot < 0 ? name : name.left(dot)).toLower();
    };
    return shortName(machine) == shortName(localHost);
}

// Whether a process runs in another pid namespace than ours (a Flatpak's or
// other sandbox's), where the numbers it knows itself by are not ours.
bool inAnotherPidNamespace(pid_t pid)
{
    // The links read "pid:[inode]"; QFileInfo would make them paths.
    const auto target = [](const QByteArray& path) {
        char buffer[64];
        const ssize_t length = ::readlink(path.constData(), buffer, sizeof buffer);
        return length > 0 ? QByteArray(buffer, length) : QByteArray();
    };
    static const QByteArray own = target("/proc/self/ns/pid");
    const QByteArray theirs = target("/proc/" + QByteArray::number(pid) + "/ns/pid");
    return !own.isEmpty() && !theirs.isEmpty() && own != theirs;
}

} // namespace

pid_t X11WindowListBackend::ownerProcess(std::optional<quint32> windowPid, bool onLocalMachine,
                                         std::optional<quint32> clientPid,
                                         const std::function<bool(pid_t)>& inAnotherPidNamespace)
{
    const auto valid = [](std::optional<quint32> pid) {
        return pid && *pid > 0 && *pid <= quint32(std::numeric_limits<pid_t>::max());
    };
    if (!onLocalMachine) return 0;
    if (valid(windowPid)) {
        // A sandboxed client states its pid as its own namespace numbers it; the
        // server knows the process by the connection.
        if (valid(clientPid) && *clientPid != *windowPid && inAnotherPidNamespace(pid_t(*clientPid)))
            return pid_t(*clientPid);
        return pid_t(*windowPid);
    }
    return valid(clientPid) ? pid_t(*clientPid) : 0;
}

namespace {

// What has to be read again of a window, set by the events the server sends.
enum Dirty : quint32 {
    identity = 1 << 0, // _NET_WM_PID, WM_CLIENT_MACHINE, WM_CLASS, _GTK_APPLICATION_ID
    name = 1 << 1,
    type = 1 << 2,
    state = 1 << 3,
    desktop = 1 << 4,
    frame = 1 << 5,
    geometry = 1 << 6,
    mapping = 1 << 7,
    everything = 0xFF,
};

} // namespace

// A window as last read, and what changed since.
struct X11WindowListBackend::CachedWindow {
    quint32 dirty = Dirty::everything;
    std::optional<quint32> clientPid; // never changes for a window
    bool clientPidRead = false;
    WindowInfo info;
    bool hidden = false;
    std::optional<quint32> desktop;
    QList<quint32> extents;
    QRectF geometry; // the client's own, in root coordinates
    bool viewable = false;
};

struct X11WindowListBackend::Connection {
    xcb_connection_t* c = nullptr;
    xcb_ewmh_connection_t ewmh{};
    bool hasAtoms = false;
    xcb_window_t root = 0;
    bool hasMonitors = false;
    bool hasClientIds = false;
    xcb_atom_t gtkApplicationId = XCB_ATOM_NONE;
    QByteArray localHost;

    // What was read, kept up to date by the server's events.
    bool watchingRoot = false;
    bool rootDirty = true;
    QList<quint32> bottomToTop;
    std::optional<quint32> currentDesktop;
    std::optional<quint32> active;
    QHash<xcb_window_t, CachedWindow> cache;

    ~Connection()
    {
        if (hasAtoms) xcb_ewmh_connection_wipe(&ewmh);
        if (c) xcb_disconnect(c);
    }

    bool open(const QByteArray& display)
    {
        int screenNumber = 0;
        c = xcb_connect(display.constData(), &screenNumber);
        if (xcb_connection_has_error(c)) return false;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        if (!it.rem) return false;
        root = it.data->root;

        xcb_intern_atom_cookie_t* atomCookies = xcb_ewmh_init_atoms(c, &ewmh);
        hasAtoms = xcb_ewmh_init_atoms_replies(&ewmh, atomCookies, nullptr);
        if (!hasAtoms) return false;

        const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
        if (randr && randr->present) {
            const auto version = awaitReply<xcb_randr_query_version_reply_t>(
                c, xcb_randr_query_version(c, 1, 5), xcb_randr_query_version_reply);
            hasMonitors = version && (version->major_version > 1 ||
                                      (version->major_version == 1 && version->minor_version >= 5));
        }
        // Client pids need X-Resource 1.2.
        const xcb_query_extension_reply_t* res = xcb_get_extension_data(c, &xcb_res_id);
        if (res && res->present) {
            const auto version = awaitReply<xcb_res_query_version_reply_t>(c, xcb_res_query_version(c, 1, 2),
                                                                           xcb_res_query_version_reply);
            hasClientIds = version && (version->server_major > 1 ||
                                       (version->server_major == 1 && version->server_minor >= 2));
        }
        static const char gtkName[] = "_GTK_APPLICATION_ID";
        if (const auto atom = awaitReply<xcb_intern_atom_reply_t>(
                c, xcb_intern_atom(c, 0, sizeof gtkName - 1, gtkName), xcb_intern_atom_reply))
            gtkApplicationId = atom->atom;
        localHost = QSysInfo::machineHostName().toLatin1();
        return !xcb_connection_has_error(c);
    }
};

namespace {

// The pid the server knows a window's client by (X-Resource's local client
// pid): none for a remote client or a server without X-Resource 1.2.
struct ClientPidRequest {
    bool sent = false;
    xcb_res_query_client_ids_cookie_t cookie{};

    static ClientPidRequest send(const X11WindowListBackend::Connection& x, xcb_window_t window)
    {
        ClientPidRequest request;
        if (!x.hasClientIds) return request;
        const xcb_res_client_id_spec_t client{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        request.cookie = xcb_res_query_client_ids(x.c, 1, &client);
        request.sent = true;
        return request;
    }

    std::optional<quint32> await(xcb_connection_t* c) const
    {
        if (!sent) return std::nullopt;
        const auto reply =
            awaitReply<xcb_res_query_client_ids_reply_t>(c, cookie, xcb_res_query_client_ids_reply);
        if (!reply) return std::nullopt;
        for (auto it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem;
             xcb_res_client_id_value_next(&it)) {
            // The value's head: which client it names and what it tells of it.
            [[maybe_unused]] const auto& [client, length] = *it.data;
            if ((client.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) &&
                xcb_res_client_id_value_value_length(it.data) == 1)
                return *xcb_res_client_id_value_value(it.data);
        }
        return std::nullopt;
    }
};

struct HintRequests {
    xcb_get_property_cookie_t gtkApplicationId, windowClass;

    static HintRequests send(const X11WindowListBackend::Connection& x, xcb_window_t window)
    {
        return {requestProperty(x.c, window, x.gtkApplicationId, XCB_ATOM_ANY, kShortStringLength),
                requestProperty(x.c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, kShortStringLength)};
    }

    WindowApplicationHints await(xcb_connection_t* c) const
    {
        WindowApplicationHints hints;
        const auto id = awaitProperty(c, gtkApplicationId);
        const auto classes = awaitProperty(c, windowClass);
        if (const auto value = bytes8(id.get())) hints.applicationId = text(*value, true);
        // WM_CLASS holds the instance and the class name, each ended by a NUL.
        if (const auto value = bytes8(classes.get())) {
            const QList<QByteArray> parts = value->split('\0');
            hints.classInstance = text(parts.value(0), false);
            hints.className = text(parts.value(1), false);
        }
        return hints;
    }
};

} // namespace

X11WindowListBackend::X11WindowListBackend(QString displayName) : m_displayName(std::move(displayName)) {}

X11WindowListBackend::~X11WindowListBackend() = default;

X11WindowListBackend::Connection* X11WindowListBackend::connection()
{
    const QByteArray display = m_displayName.isEmpty() ? qgetenv("DISPLAY") : m_displayName.toLocal8Bit();
    if (display.isEmpty()) {
        m_connection.reset();
        return nullptr;
    }
    if (m_connection && (xcb_connection_has_error(m_connection->c) || display != m_connectedDisplay)) {
        qCInfo(lcZelmor) << "Connection to the X server for the window list ended; reconnecting";
        m_connection.reset();
        m_sinceFailedAttempt.invalidate();
    }
    if (m_connection) return m_connection.get();
    if (m_sinceFailedAttempt.isValid() && m_sinceFailedAttempt.elapsed() < kReconnectIntervalMs)
        return nullptr;

    auto connection = std::make_unique<Connection>();
    if (!connection->open(display)) {
        if (!m_sinceFailedAttempt.isValid()) {
            qCInfo(lcZelmor) << "No X server at" << display << "for the window list";
        }
        m_sinceFailedAttempt.start();
        return nullptr;
    }
    m_sinceFailedAttempt.invalidate();
    m_connectedDisplay = display;
    m_connection = std::move(connection);
    return m_connection.get();
}

bool X11WindowListBackend::refresh(Connection& x)
{
    xcb_connection_t* c = x.c;
    xcb_ewmh_connection_t& ewmh = x.ewmh;
    if (!x.watchingRoot) {
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, x.root, XCB_CW_EVENT_MASK, &mask);
        x.watchingRoot = true;
        x.rootDirty = true;
    }
    // One round trip: every event the server made before it has arrived after it.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (xcb_connection_has_error(c)) return false;

    const auto markWindow = [&x](xcb_window_t window, quint32 bits) {
        if (auto it = x.cache.find(window); it != x.cache.end()) it->dirty |= bits;
    };
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(c)) {
        switch (event->response_type & ~0x80) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (e->window == x.root) {
                if (e->atom == ewmh._NET_CLIENT_LIST_STACKING || e->atom == ewmh._NET_CURRENT_DESKTOP ||
                    e->atom == ewmh._NET_ACTIVE_WINDOW)
                    x.rootDirty = true;
            } else if (e->atom == ewmh._NET_WM_NAME || e->atom == XCB_ATOM_WM_NAME) {
                markWindow(e->window, Dirty::name);
            } else if (e->atom == ewmh._NET_WM_PID || e->atom == XCB_ATOM_WM_CLIENT_MACHINE ||
                       e->atom == XCB_ATOM_WM_CLASS || e->atom == x.gtkApplicationId) {
                markWindow(e->window, Dirty::identity);
            } else if (e->atom == ewmh._NET_WM_WINDOW_TYPE) {
                markWindow(e->window, Dirty::type);
            } else if (e->atom == ewmh._NET_WM_STATE) {
                markWindow(e->window, Dirty::state);
            } else if (e->atom == ewmh._NET_WM_DESKTOP) {
                markWindow(e->window, Dirty::desktop);
            } else if (e->atom == ewmh._NET_FRAME_EXTENTS) {
                markWindow(e->window, Dirty::frame);
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            // A frame (a child of the root) that moved moves the client inside it.
            const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            if (e->event == x.root) {
                for (CachedWindow& window : x.cache)
                    window.dirty |= Dirty::geometry;
            } else {
                markWindow(e->window, Dirty::geometry);
            }
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
            markWindow(e->window, Dirty::geometry);
            break;
        }
        case XCB_MAP_NOTIFY:
            markWindow(reinterpret_cast<xcb_map_notify_event_t*>(event)->window, Dirty::mapping);
            break;
        case XCB_UNMAP_NOTIFY:
            markWindow(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window, Dirty::mapping);
            break;
        case XCB_DESTROY_NOTIFY:
            x.cache.remove(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
            break;
        default:
            break; // errors of requests for windows that went, and the rest
        }
        std::free(event);
    }

    if (x.rootDirty) {
        const auto stackingCookie =
            requestProperty(c, x.root, ewmh._NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW, kWindowListLength);
        const auto desktopCookie =
            requestProperty(c, x.root, ewmh._NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL, 1);
        const auto activeCookie = requestProperty(c, x.root, ewmh._NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW, 1);
        x.bottomToTop = values32(awaitProperty(c, stackingCookie).get(), XCB_ATOM_WINDOW);
        x.currentDesktop = value32(awaitProperty(c, desktopCookie).get(), XCB_ATOM_CARDINAL);
        x.active = value32(awaitProperty(c, activeCookie).get(), XCB_ATOM_WINDOW);
        x.rootDirty = false;
        // New windows are watched before they are read, so no change is missed.
        QSet<xcb_window_t> listed;
        for (const quint32 window : std::as_const(x.bottomToTop)) {
            listed.insert(window);
            if (x.cache.contains(window)) continue;
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
            x.cache.insert(window, CachedWindow{});
        }
        for (auto it = x.cache.begin(); it != x.cache.end();)
            it = listed.contains(it.key()) ? std::next(it) : x.cache.erase(it);
    }
    return true;
}

void X11WindowListBackend::readDirtyWindows(Connection& x, const QList<xcb_window_t>& windows)
{
    xcb_connection_t* c = x.c;
    xcb_ewmh_connection_t& ewmh = x.ewmh;
    struct Pending {
        xcb_window_t window;
        quint32 dirty;
        xcb_get_window_attributes_cookie_t attributes{};
        xcb_get_geometry_cookie_t geometry{};
        xcb_translate_coordinates_cookie_t origin{};
        xcb_get_property_cookie_t pid{}, machine{}, netName{}, name{}, type{}, state{}, desktop{}, frame{};
        HintRequests hints{};
        ClientPidRequest clientPid{};
    };
    QList<Pending> pending;
    for (const xcb_window_t w : windows) {
        CachedWindow& cached = x.cache[w];
        if (!cached.dirty) continue;
        Pending p{w, cached.dirty};
        // The attributes also tell whether the window is still there.
        p.attributes = xcb_get_window_attributes(c, w);
        if (p.dirty & (Dirty::geometry | Dirty::frame)) {
            p.geometry = xcb_get_geometry(c, w);
            p.origin = xcb_translate_coordinates(c, w, x.root, 0, 0);
        }
        if (p.dirty & Dirty::identity) {
            p.pid = requestProperty(c, w, ewmh._NET_WM_PID, XCB_ATOM_CARDINAL, 1);
            p.machine = requestProperty(c, w, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_ANY, kShortStringLength);
            p.hints = HintRequests::send(x, w);
            if (!cached.clientPidRead) p.clientPid = ClientPidRequest::send(x, w);
        }
        if (p.dirty & Dirty::name) {
            p.netName = requestProperty(c, w, ewmh._NET_WM_NAME, ewmh.UTF8_STRING, kNameLength);
            p.name = requestProperty(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, kNameLength);
        }
        if (p.dirty & Dirty::type)
            p.type = requestProperty(c, w, ewmh._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, kAtomListLength);
        if (p.dirty & Dirty::state)
            p.state = requestProperty(c, w, ewmh._NET_WM_STATE, XCB_ATOM_ATOM, kAtomListLength);
        if (p.dirty & Dirty::desktop)
            p.desktop = requestProperty(c, w, ewmh._NET_WM_DESKTOP, XCB_ATOM_CARDINAL, 1);
        if (p.dirty & Dirty::frame)
            p.frame = requestProperty(c, w, ewmh._NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL, 4);
        pending.append(p);
    }

    const auto layerOf = [&ewmh](const QList<quint32>& types) -> int {
        for (const quint32 type : types) {
            if (type == ewmh._NET_WM_WINDOW_TYPE_NORMAL || type == ewmh._NET_WM_WINDOW_TYPE_DIALOG)
                return WindowLayer::Normal;
            if (type == ewmh._NET_WM_WINDOW_TYPE_DESKTOP) return WindowLayer::Desktop;
            if (type == ewmh._NET_WM_WINDOW_TYPE_DOCK) return WindowLayer::Dock;
            if (type == ewmh._NET_WM_WINDOW_TYPE_TOOLBAR || type == ewmh._NET_WM_WINDOW_TYPE_UTILITY ||
                type == ewmh._NET_WM_WINDOW_TYPE_SPLASH)
                return WindowLayer::Floating;
            if (type == ewmh._NET_WM_WINDOW_TYPE_NOTIFICATION) return WindowLayer::Notification;
            if (type == ewmh._NET_WM_WINDOW_TYPE_MENU || type == ewmh._NET_WM_WINDOW_TYPE_DROPDOWN_MENU ||
                type == ewmh._NET_WM_WINDOW_TYPE_POPUP_MENU || type == ewmh._NET_WM_WINDOW_TYPE_COMBO)
                return WindowLayer::PopUpMenu;
            if (type == ewmh._NET_WM_WINDOW_TYPE_TOOLTIP) return WindowLayer::Tooltip;
            if (type == ewmh._NET_WM_WINDOW_TYPE_DND) return WindowLayer::DragAndDrop;
        }
        return WindowLayer::Normal;
    };

    for (const Pending& p : pending) {
        // Every reply is collected, even of a window that has gone, so none is left queued.
        const auto attributes =
            awaitReply<xcb_get_window_attributes_reply_t>(c, p.attributes, xcb_get_window_attributes_reply);
        Reply<xcb_get_geometry_reply_t> geometry;
        Reply<xcb_translate_coordinates_reply_t> origin;
        if (p.dirty & (Dirty::geometry | Dirty::frame)) {
            geometry = awaitReply<xcb_get_geometry_reply_t>(c, p.geometry, xcb_get_geometry_reply);
            origin =
                awaitReply<xcb_translate_coordinates_reply_t>(c, p.origin, xcb_translate_coordinates_reply);
        }
        Reply<xcb_get_property_reply_t> pid, machine, netName, name, type, state, desktop, frame;
        WindowApplicationHints hints;
        std::optional<quint32> clientPid;
        if (p.dirty & Dirty::identity) {
            pid = awaitProperty(c, p.pid);
            machine = awaitProperty(c, p.machine);
            hints = p.hints.await(c);
            clientPid = p.clientPid.await(c);
        }
        if (p.dirty & Dirty::name) {
            netName = awaitProperty(c, p.netName);
            name = awaitProperty(c, p.name);
        }
        if (p.dirty & Dirty::type) type = awaitProperty(c, p.type);
        if (p.dirty & Dirty::state) state = awaitProperty(c, p.state);
        if (p.dirty & Dirty::desktop) desktop = awaitProperty(c, p.desktop);
        if (p.dirty & Dirty::frame) frame = awaitProperty(c, p.frame);

        if (!attributes || ((p.dirty & (Dirty::geometry | Dirty::frame)) && (!geometry || !origin))) {
            x.cache.remove(p.window); // destroyed since the list was read
            continue;
        }
        CachedWindow& cached = x.cache[p.window];
        WindowInfo& info = cached.info;
        info.windowNumber = p.window;
        cached.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        if (p.dirty & Dirty::identity) {
            if (p.clientPid.sent) {
                cached.clientPid = clientPid;
                cached.clientPidRead = true;
            }
            info.ownerProcessIdentifier =
                ownerProcess(value32(pid.get(), XCB_ATOM_CARDINAL),
                             isLocalMachine(bytes8(machine.get()).value_or(QByteArray()), x.localHost),
                             cached.clientPid, inAnotherPidNamespace);
            info.hints = hints;
            // The class names the application.
            info.ownerName = hints.className.isEmpty() ? hints.classInstance : hints.className;
            if (info.ownerName.isEmpty() && info.ownerProcessIdentifier > 0) {
                QFile comm(QStringLiteral("/proc/%1/comm").arg(info.ownerProcessIdentifier));
                if (comm.open(QIODevice::ReadOnly))
                    info.ownerName = QString::fromUtf8(comm.readAll().trimmed());
            }
        }
        if (p.dirty & Dirty::name) {
            if (const auto utf8 = bytes8(netName.get()); utf8 && netName->type == ewmh.UTF8_STRING) {
                info.name = text(*utf8, true);
            } else if (const auto legacy = bytes8(name.get())) {
                info.name = text(*legacy, name->type == ewmh.UTF8_STRING);
            } else {
                info.name = QString();
            }
        }
        if (p.dirty & Dirty::type) info.layer = layerOf(values32(type.get(), XCB_ATOM_ATOM));
        if (p.dirty & Dirty::state)
            cached.hidden = values32(state.get(), XCB_ATOM_ATOM).contains(ewmh._NET_WM_STATE_HIDDEN);
        if (p.dirty & Dirty::desktop) cached.desktop = value32(desktop.get(), XCB_ATOM_CARDINAL);
        if (p.dirty & Dirty::frame) cached.extents = values32(frame.get(), XCB_ATOM_CARDINAL);
        if (p.dirty & (Dirty::geometry | Dirty::frame))
            cached.geometry = QRectF(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        info.sharingState = WindowSharingState::ReadOnly;
        QRectF bounds = cached.geometry;
        if (cached.extents.size() == 4) {
            bounds.adjust(-double(cached.extents[0]), -double(cached.extents[2]), double(cached.extents[1]),
                          double(cached.extents[3]));
        }
        info.bounds = bounds;
        cached.dirty = 0;
    }
}

QList<WindowInfo> X11WindowListBackend::windows()
{
    QMutexLocker locker(&m_mutex);
    Connection* x = connection();
    if (!x || !refresh(*x)) return {};
    QList<xcb_window_t> topToBottom;
    for (auto it = x->bottomToTop.crbegin(); it != x->bottomToTop.crend(); ++it)
        topToBottom.append(*it);
    readDirtyWindows(*x, topToBottom);

    QList<WindowInfo> result;
    result.reserve(topToBottom.size());
    for (const xcb_window_t w : std::as_const(topToBottom)) {
        const auto it = x->cache.constFind(w);
        if (it == x->cache.cend()) continue;
        WindowInfo info = it->info;
        const bool onCurrentDesktop = !it->desktop || !x->currentDesktop || *it->desktop == kAllDesktops ||
                                      *it->desktop == *x->currentDesktop;
        info.isOnScreen = it->viewable && !it->hidden && onCurrentDesktop;
        result.append(std::move(info));
    }
    return result;
}

std::optional<ActiveWindow> X11WindowListBackend::activeWindow()
{
    QMutexLocker locker(&m_mutex);
    Connection* x = connection();
    if (!x || !refresh(*x)) return std::nullopt;
    if (!x->active || *x->active == XCB_WINDOW_NONE) return std::nullopt;
    const xcb_window_t active = *x->active;
    if (!x->cache.contains(active)) {
        // Not one of the managed windows: read it this once, watching nothing.
        x->cache.insert(active, CachedWindow{});
        readDirtyWindows(*x, {active});
        const auto it = x->cache.constFind(active);
        const std::optional<ActiveWindow> found =
            it != x->cache.cend() && it->info.ownerProcessIdentifier > 0
                ? std::optional(
                      ActiveWindow{active, it->info.ownerProcessIdentifier, it->info.hints, std::nullopt})
                : std::nullopt;
        x->cache.remove(active);
        return found;
    }
    readDirtyWindows(*x, {active});
    const auto it = x->cache.constFind(active);
    if (it == x->cache.cend() || it->info.ownerProcessIdentifier == 0) return std::nullopt;
    return ActiveWindow{active, it->info.ownerProcessIdentifier, it->info.hints, std::nullopt};
}

QList<QRectF> X11WindowListBackend::screenFrames()
{
    QMutexLocker locker(&m_mutex);
    Connection* x = connection();
    if (!x) return {};
    xcb_connection_t* c = x->c;

    QList<QRectF> frames;
    if (x->hasMonitors) {
        const auto monitors = awaitReply<xcb_randr_get_monitors_reply_t>(
            c, xcb_randr_get_monitors(c, x->root, 1), xcb_randr_get_monitors_reply);
        if (monitors) {
            for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
                 xcb_randr_monitor_info_next(&it)) {
                const QRectF frame(it.data->x, it.data->y, it.data->width, it.data->height);
                if (it.data->primary)
                    frames.prepend(frame);
                else
                    frames.append(frame);
            }
        }
    }
    if (frames.isEmpty()) {
        const auto root =
            awaitReply<xcb_get_geometry_reply_t>(c, xcb_get_geometry(c, x->root), xcb_get_geometry_reply);
        if (root) frames.append(QRectF(0, 0, root->width, root->height));
    }
    return frames;
}

} // namespace platform::windows
