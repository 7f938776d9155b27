#include "platform/windows/X11WindowListBackend.h"

#include "platform/foundation/Log.h"

#include <QFile>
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

struct X11WindowListBackend::Connection {
    xcb_connection_t* c = nullptr;
    xcb_ewmh_connection_t ewmh{};
    bool hasAtoms = false;
    xcb_window_t root = 0;
    bool hasMonitors = false;
    bool hasClientIds = false;
    xcb_atom_t gtkApplicationId = XCB_ATOM_NONE;
    QByteArray localHost;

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
        const xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        request.cookie = xcb_res_query_client_ids(x.c, 1, &spec);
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
            if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) &&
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

QList<WindowInfo> X11WindowListBackend::windows()
{
    QMutexLocker locker(&m_mutex);
    Connection* x = connection();
    if (!x) return {};
    xcb_connection_t* c = x->c;
    xcb_ewmh_connection_t& ewmh = x->ewmh;

    const auto stackingCookie =
        requestProperty(c, x->root, ewmh._NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW, kWindowListLength);
    const auto currentDesktopCookie =
        requestProperty(c, x->root, ewmh._NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL, 1);
    const QList<quint32> bottomToTop = values32(awaitProperty(c, stackingCookie).get(), XCB_ATOM_WINDOW);
    const std::optional<quint32> currentDesktop =
        value32(awaitProperty(c, currentDesktopCookie).get(), XCB_ATOM_CARDINAL);

    struct Pending {
        xcb_window_t window;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
        xcb_get_property_cookie_t pid, netName, name, type, state, desktop, frame, machine;
        HintRequests hints;
        ClientPidRequest clientPid;
    };
    QList<Pending> pending;
    pending.reserve(bottomToTop.size());
    for (auto it = bottomToTop.crbegin(); it != bottomToTop.crend(); ++it) {
        const xcb_window_t w = *it;
        pending.append(Pending{
            w,
            xcb_get_window_attributes(c, w),
            xcb_get_geometry(c, w),
            xcb_translate_coordinates(c, w, x->root, 0, 0),
            requestProperty(c, w, ewmh._NET_WM_PID, XCB_ATOM_CARDINAL, 1),
            requestProperty(c, w, ewmh._NET_WM_NAME, ewmh.UTF8_STRING, kNameLength),
            requestProperty(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, kNameLength),
            requestProperty(c, w, ewmh._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, kAtomListLength),
            requestProperty(c, w, ewmh._NET_WM_STATE, XCB_ATOM_ATOM, kAtomListLength),
            requestProperty(c, w, ewmh._NET_WM_DESKTOP, XCB_ATOM_CARDINAL, 1),
            requestProperty(c, w, ewmh._NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL, 4),
            requestProperty(c, w, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_ANY, kShortStringLength),
            HintRequests::send(*x, w),
            ClientPidRequest::send(*x, w),
        });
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

    QList<WindowInfo> result;
    result.reserve(pending.size());
    for (const Pending& p : pending) {
        // Every reply is collected, even of a window that has gone, so none is left queued.
        const auto attributes =
            awaitReply<xcb_get_window_attributes_reply_t>(c, p.attributes, xcb_get_window_attributes_reply);
        const auto geometry = awaitReply<xcb_get_geometry_reply_t>(c, p.geometry, xcb_get_geometry_reply);
        const auto origin =
            awaitReply<xcb_translate_coordinates_reply_t>(c, p.origin, xcb_translate_coordinates_reply);
        const auto pid = awaitProperty(c, p.pid);
        const auto netName = awaitProperty(c, p.netName);
        const auto name = awaitProperty(c, p.name);
        const auto type = awaitProperty(c, p.type);
        const auto state = awaitProperty(c, p.state);
        const auto desktop = awaitProperty(c, p.desktop);
        const auto frame = awaitProperty(c, p.frame);
        const auto machine = awaitProperty(c, p.machine);
        const WindowApplicationHints hints = p.hints.await(c);
        const std::optional<quint32> clientPid = p.clientPid.await(c);
        if (!attributes || !geometry || !origin) continue; // destroyed since the list was read

        WindowInfo info;
        info.windowNumber = p.window;
        info.ownerProcessIdentifier =
            ownerProcess(value32(pid.get(), XCB_ATOM_CARDINAL),
                         isLocalMachine(bytes8(machine.get()).value_or(QByteArray()), x->localHost),
                         clientPid, inAnotherPidNamespace);
        info.hints = hints;

        if (const auto utf8 = bytes8(netName.get()); utf8 && netName->type == ewmh.UTF8_STRING) {
            info.name = text(*utf8, true);
        } else if (const auto legacy = bytes8(name.get())) {
            info.name = text(*legacy, name->type == ewmh.UTF8_STRING);
        } else {
            info.name = QString();
        }

        // The class names the application.
        info.ownerName = hints.className.isEmpty() ? hints.classInstance : hints.className;
        if (info.ownerName.isEmpty() && info.ownerProcessIdentifier > 0) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(info.ownerProcessIdentifier));
            if (comm.open(QIODevice::ReadOnly)) info.ownerName = QString::fromUtf8(comm.readAll().trimmed());
        }

        info.layer = layerOf(values32(type.get(), XCB_ATOM_ATOM));
        info.sharingState = WindowSharingState::ReadOnly;

        QRectF bounds(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        if (const QList<quint32> extents = values32(frame.get(), XCB_ATOM_CARDINAL); extents.size() == 4) {
            bounds.adjust(-double(extents[0]), -double(extents[2]), double(extents[1]), double(extents[3]));
        }
        info.bounds = bounds;

        const bool hidden = values32(state.get(), XCB_ATOM_ATOM).contains(ewmh._NET_WM_STATE_HIDDEN);
        const std::optional<quint32> windowDesktop = value32(desktop.get(), XCB_ATOM_CARDINAL);
        const bool onCurrentDesktop = !windowDesktop || !currentDesktop || *windowDesktop == kAllDesktops ||
                                      *windowDesktop == *currentDesktop;
        info.isOnScreen = attributes->map_state == XCB_MAP_STATE_VIEWABLE && !hidden && onCurrentDesktop;
        result.append(std::move(info));
    }
    return result;
}

std::optional<ActiveWindow> X11WindowListBackend::activeWindow()
{
    QMutexLocker locker(&m_mutex);
    Connection* x = connection();
    if (!x) return std::nullopt;
    xcb_connection_t* c = x->c;

    const auto active = value32(
        awaitProperty(c, requestProperty(c, x->root, x->ewmh._NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW, 1)).get(),
        XCB_ATOM_WINDOW);
    if (!active || *active == XCB_WINDOW_NONE) return std::nullopt;

    const auto pidCookie = requestProperty(c, *active, x->ewmh._NET_WM_PID, XCB_ATOM_CARDINAL, 1);
    const auto machineCookie =
        requestProperty(c, *active, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_ANY, kShortStringLength);
    const HintRequests hintRequests = HintRequests::send(*x, *active);
    const ClientPidRequest clientPidRequest = ClientPidRequest::send(*x, *active);
    const auto pidReply = awaitProperty(c, pidCookie);
    const auto machine = awaitProperty(c, machineCookie);
    const WindowApplicationHints hints = hintRequests.await(c);
    const std::optional<quint32> clientPid = clientPidRequest.await(c);
    // A window that has gone answers with an error; the server would still name
    // the client its id came from.
    if (!pidReply) return std::nullopt;
    const auto pid = value32(pidReply.get(), XCB_ATOM_CARDINAL);
    const pid_t owner =
        ownerProcess(pid, isLocalMachine(bytes8(machine.get()).value_or(QByteArray()), x->localHost),
                     clientPid, inAnotherPidNamespace);
    if (owner == 0) return std::nullopt;
    return ActiveWindow{*active, owner, hints, std::nullopt};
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
