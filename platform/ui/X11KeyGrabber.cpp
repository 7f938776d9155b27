#include "platform/ui/X11KeyGrabber.h"

#include "platform/foundation/Log.h"

#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace platform::ui {

namespace {

constexpr quint32 XK_Num_Lock = 0xff7f;
constexpr quint32 XK_Alt_L = 0xffe9;
constexpr quint32 XK_Alt_R = 0xffea;
constexpr quint32 XK_Meta_L = 0xffe7;
constexpr quint32 XK_Super_L = 0xffeb;
constexpr quint32 XK_Super_R = 0xffec;
constexpr quint8 badAccess = 10;

} // namespace

struct X11KeyGrabber::Connection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    quint8 minKeycode = 0;
    quint8 maxKeycode = 0;
    int keysymsPerKeycode = 0;
    std::vector<xcb_keysym_t> keysyms;
    quint16 altMask = XCB_MOD_MASK_1;
    quint16 metaMask = XCB_MOD_MASK_4;
    quint16 numLockMask = XCB_MOD_MASK_2;

    ~Connection()
    {
        if (connection) xcb_disconnect(connection);
    }

    std::optional<quint8> keycodeFor(xcb_keysym_t keysym) const
    {
        if (keysymsPerKeycode <= 0) return std::nullopt;
        for (int code = minKeycode; code <= maxKeycode; ++code) {
            const size_t row = size_t(code - minKeycode) * size_t(keysymsPerKeycode);
            // The first two columns: the key alone and with Shift.
            for (int column = 0; column < std::min(2, keysymsPerKeycode); ++column)
                if (row + size_t(column) < keysyms.size() && keysyms[row + size_t(column)] == keysym)
                    return static_cast<quint8>(code);
        }
        return std::nullopt;
    }

    void readKeyboardMapping()
    {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        minKeycode = setup->min_keycode;
        maxKeycode = setup->max_keycode;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, minKeycode, maxKeycode - minKeycode + 1),
            nullptr);
        if (!reply) return;
        keysymsPerKeycode = reply->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
        std::free(reply);

        // Which ModN the Alt, Super and Num Lock keys are on.
        xcb_get_modifier_mapping_reply_t* mods =
            xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
        if (!mods) return;
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mods);
        const int perModifier = mods->keycodes_per_modifier;
        auto maskOf = [&](std::initializer_list<quint32> wanted) -> std::optional<quint16> {
            for (quint32 sym : wanted) {
                const std::optional<quint8> code = keycodeFor(sym);
                if (!code) continue;
                for (int mod = 3; mod < 8; ++mod) // Mod1 .. Mod5
                    for (int i = 0; i < perModifier; ++i)
                        if (codes[mod * perModifier + i] == *code) return static_cast<quint16>(1u << mod);
            }
            return std::nullopt;
        };
        altMask = maskOf({XK_Alt_L, XK_Alt_R, XK_Meta_L}).value_or(altMask);
        metaMask = maskOf({XK_Super_L, XK_Super_R}).value_or(metaMask);
        numLockMask = maskOf({XK_Num_Lock}).value_or(numLockMask);
        std::free(mods);
    }
};

X11KeyGrabber::X11KeyGrabber(const QByteArray& displayName)
{
    const QByteArray name = displayName.isEmpty() ? qgetenv("DISPLAY") : displayName;
    if (name.isEmpty()) return;
    int screenNumber = 0;
    auto connection = std::make_unique<Connection>();
    connection->connection = xcb_connect(name.constData(), &screenNumber);
    if (!connection->connection || xcb_connection_has_error(connection->connection)) {
        qCInfo(lcZelmor) << "No X server at" << name << "for global shortcuts";
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection->connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) return;
    connection->root = screens.data->root;
    connection->readKeyboardMapping();
    m_connection = std::move(connection);

    m_notifier =
        new QSocketNotifier(xcb_get_file_descriptor(m_connection->connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11KeyGrabber::readEvents);
}

X11KeyGrabber::~X11KeyGrabber()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_connection) {
        for (const Grab& grab : std::as_const(m_grabs))
            ungrabAllLockVariants(grab);
        xcb_flush(m_connection->connection);
    }
}

bool X11KeyGrabber::isAvailable() const
{
    return m_connection && !xcb_connection_has_error(m_connection->connection);
}

std::optional<quint32> X11KeyGrabber::keysymForKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return quint32(key - Qt::Key_A + 'a');
    if (key >= 0x20 && key <= 0x7e) return quint32(key);
    // Latin-1 capitals have their small letters as keysyms (except the multiplication sign).
    if (key >= 0xc0 && key <= 0xde && key != 0xd7) return quint32(key + 0x20);
    if (key >= 0xa0 && key <= 0xff) return quint32(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return quint32(0xffbe + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Escape:
        return 0xff1b;
    case Qt::Key_Tab:
        return 0xff09;
    case Qt::Key_Backspace:
        return 0xff08;
    case Qt::Key_Return:
        return 0xff0d;
    case Qt::Key_Enter:
        return 0xff8d;
    case Qt::Key_Insert:
        return 0xff63;
    case Qt::Key_Delete:
        return 0xffff;
    case Qt::Key_Pause:
        return 0xff13;
    case Qt::Key_Print:
        return 0xff61;
    case Qt::Key_Home:
        return 0xff50;
    case Qt::Key_End:
        return 0xff57;
    case Qt::Key_Left:
        return 0xff51;
    case Qt::Key_Up:
        return 0xff52;
    case Qt::Key_Right:
        return 0xff53;
    case Qt::Key_Down:
        return 0xff54;
    case Qt::Key_PageUp:
        return 0xff55;
    case Qt::Key_PageDown:
        return 0xff56;
    default:
        return std::nullopt;
    }
}

std::optional<X11KeyGrabber::Grab> X11KeyGrabber::resolve(const Shortcut& shortcut) const
{
    if (!isAvailable() || !shortcut.isValid()) return std::nullopt;
    const std::optional<quint32> keysym = keysymForKey(shortcut.keyCode);
    if (!keysym) return std::nullopt;
    const std::optional<quint8> keycode = m_connection->keycodeFor(*keysym);
    if (!keycode) return std::nullopt;
    Grab grab;
    grab.keycode = *keycode;
    const Qt::KeyboardModifiers flags = shortcut.modifierFlags;
    if (flags & Qt::ShiftModifier) grab.modifiers |= XCB_MOD_MASK_SHIFT;
    if (flags & Qt::ControlModifier) grab.modifiers |= XCB_MOD_MASK_CONTROL;
    if (flags & Qt::AltModifier) grab.modifiers |= m_connection->altMask;
    if (flags & Qt::MetaModifier) grab.modifiers |= m_connection->metaMask;
    return grab;
}

bool X11KeyGrabber::grabAllLockVariants(const Grab& grab)
{
    xcb_connection_t* c = m_connection->connection;
    const quint16 locks[] = {0, XCB_MOD_MASK_LOCK, m_connection->numLockMask,
                             quint16(XCB_MOD_MASK_LOCK | m_connection->numLockMask)};
    std::vector<xcb_void_cookie_t> cookies;
    for (quint16 lock : locks)
        cookies.push_back(xcb_grab_key_checked(c, 1, m_connection->root, grab.modifiers | lock, grab.keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool ok = true;
    for (xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            if (error->error_code != badAccess)
                qCWarning(lcZelmor) << "Key grab failed with X error" << error->error_code;
            ok = false;
            std::free(error);
        }
    }
    if (!ok) ungrabAllLockVariants(grab);
    // Waiting for the replies may have queued events the notifier will not report.
    QTimer::singleShot(0, this, &X11KeyGrabber::readEvents);
    return ok;
}

void X11KeyGrabber::ungrabAllLockVariants(const Grab& grab)
{
    xcb_connection_t* c = m_connection->connection;
    const quint16 locks[] = {0, XCB_MOD_MASK_LOCK, m_connection->numLockMask,
                             quint16(XCB_MOD_MASK_LOCK | m_connection->numLockMask)};
    for (quint16 lock : locks)
        xcb_ungrab_key(c, grab.keycode, m_connection->root, grab.modifiers | lock);
    // A round trip, so the key is free for other clients once we return; a flush
    // alone lets their next grab overtake our ungrab.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool X11KeyGrabber::grab(const Shortcut& shortcut)
{
    if (auto it = m_grabs.find(shortcut); it != m_grabs.end()) {
        ++it->count;
        return true;
    }
    std::optional<Grab> grab = resolve(shortcut);
    if (!grab || !grabAllLockVariants(*grab)) return false;
    grab->count = 1;
    m_grabs.insert(shortcut, *grab);
    return true;
}

void X11KeyGrabber::release(const Shortcut& shortcut)
{
    auto it = m_grabs.find(shortcut);
    if (it == m_grabs.end()) return;
    if (--it->count > 0) return;
    ungrabAllLockVariants(it.value());
    m_grabs.erase(it);
}

void X11KeyGrabber::readEvents()
{
    if (!isAvailable()) {
        // A lost server leaves the socket readable for ever.
        if (m_notifier) m_notifier->setEnabled(false);
        return;
    }
    const quint16 relevant =
        XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | m_connection->altMask | m_connection->metaMask;
    QList<Shortcut> pressed;
    bool mappingChanged = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection->connection)) {
        const quint8 type = event->response_type & 0x7f;
        if (type == XCB_MAPPING_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
            if (notify->request != XCB_MAPPING_POINTER) mappingChanged = true;
        } else if (type == XCB_KEY_PRESS) {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
            for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it)
                if (it->keycode == key->detail && it->modifiers == (key->state & relevant))
                    pressed.append(it.key());
        }
        std::free(event);
    }
    // Another keyboard layout may put the keys elsewhere: grab them again there.
    if (mappingChanged) regrabAfterMappingChange();
    // Emitted after reading, so that a handler may grab or release.
    for (const Shortcut& shortcut : std::as_const(pressed))
        Q_EMIT activated(shortcut);
}

void X11KeyGrabber::regrabAfterMappingChange()
{
    for (const Grab& grab : std::as_const(m_grabs))
        ungrabAllLockVariants(grab);
    m_connection->readKeyboardMapping();
    for (auto it = m_grabs.begin(); it != m_grabs.end();) {
        std::optional<Grab> grab = resolve(it.key());
        if (!grab || !grabAllLockVariants(*grab)) {
            qCWarning(lcZelmor) << "The shortcut" << it.key().keySequence().toString()
                                << "is lost with the new keyboard layout";
            it = m_grabs.erase(it);
            continue;
        }
        grab->count = it->count;
        it.value() = *grab;
        ++it;
    }
}

} // namespace platform::ui

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_X11KeyGrabber.cpp"
