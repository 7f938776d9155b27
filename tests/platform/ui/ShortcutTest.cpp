#include "platform/ui/Shortcut.h"
#include "platform/ui/X11KeyGrabber.h"

#include "tests/support/TestSupport.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <unistd.h>

using platform::ui::Shortcut;
using platform::ui::X11KeyGrabber;

TEST(Shortcut, ReadsTheStoredDictionary)
{
    const int ctrlAlt = (Qt::ControlModifier | Qt::AltModifier).toInt();
    struct Case {
        const char* name;
        QVariant stored;
        std::optional<Shortcut> expected;
    };
    const Case cases[] = {
        {"integers", QVariantMap{{"keyCode", qint64(Qt::Key_T)}, {"modifierFlags", qint64(ctrlAlt)}},
         Shortcut{Qt::Key_T, Qt::ControlModifier | Qt::AltModifier}},
        {"integral doubles", QVariantMap{{"keyCode", double(Qt::Key_F5)}, {"modifierFlags", 0.0}},
         Shortcut{Qt::Key_F5, Qt::NoModifier}},
        {"not a dictionary", QVariant(QStringLiteral("ctrl+t")), std::nullopt},
        {"missing key code", QVariantMap{{"modifierFlags", qint64(ctrlAlt)}}, std::nullopt},
        {"key code as text", QVariantMap{{"keyCode", "84"}, {"modifierFlags", qint64(0)}}, std::nullopt},
        {"fractional", QVariantMap{{"keyCode", 84.5}, {"modifierFlags", qint64(0)}}, std::nullopt},
        {"modifier key alone", QVariantMap{{"keyCode", qint64(Qt::Key_Shift)}, {"modifierFlags", qint64(0)}},
         std::nullopt},
        {"key code carrying modifiers",
         QVariantMap{{"keyCode", qint64(QKeyCombination(Qt::ControlModifier, Qt::Key_T).toCombined())},
                     {"modifierFlags", qint64(0)}},
         std::nullopt},
        {"unknown modifier bits",
         QVariantMap{{"keyCode", qint64(Qt::Key_T)}, {"modifierFlags", qint64(Qt::GroupSwitchModifier)}},
         std::nullopt},
        {"negative", QVariantMap{{"keyCode", qint64(-5)}, {"modifierFlags", qint64(0)}}, std::nullopt},
        {"huge", QVariantMap{{"keyCode", qint64(1) << 40}, {"modifierFlags", qint64(0)}}, std::nullopt},
    };
    for (const Case& c : cases) {
        QString error;
        const std::optional<Shortcut> read = Shortcut::fromDictionary(c.stored, &error);
        EXPECT_EQ(read, c.expected) << c.name;
        EXPECT_EQ(error.isEmpty(), c.expected.has_value()) << c.name;
    }

    const Shortcut shortcut{Qt::Key_T, Qt::ControlModifier | Qt::AltModifier};
    EXPECT_EQ(Shortcut::fromDictionary(shortcut.toDictionary()), shortcut);
    EXPECT_EQ(shortcut.keyEquivalent(), "T");
    EXPECT_EQ(shortcut.keySequence(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T));
    EXPECT_EQ((Shortcut{Qt::Key_F5, Qt::NoModifier}).keyEquivalent(), "F5");
}

TEST(X11KeyGrabber, KeysymsOfQtKeys)
{
    EXPECT_EQ(X11KeyGrabber::keysymForKey(Qt::Key_T), 0x74u);
    EXPECT_EQ(X11KeyGrabber::keysymForKey(Qt::Key_5), 0x35u);
    EXPECT_EQ(X11KeyGrabber::keysymForKey(Qt::Key_Space), 0x20u);
    EXPECT_EQ(X11KeyGrabber::keysymForKey(Qt::Key_Adiaeresis), 0xe4u);
    EXPECT_EQ(X11KeyGrabber::keysymForKey(Qt::Key_F1), 0xffbeu);
    EXPECT_EQ(X11KeyGrabber::keysymForKey(Qt::Key_F12), 0xffc9u);
    EXPECT_EQ(X11KeyGrabber::keysymForKey(Qt::Key_Escape), 0xff1bu);
    EXPECT_EQ(X11KeyGrabber::keysymForKey(Qt::Key_LaunchMail), std::nullopt);
}

TEST(X11KeyGrabber, UnavailableWithoutAnXServer)
{
    X11KeyGrabber grabber(":9876.0");
    EXPECT_FALSE(grabber.isAvailable());
    EXPECT_FALSE(grabber.grab({Qt::Key_T, Qt::ControlModifier}));
    grabber.release({Qt::Key_T, Qt::ControlModifier});
}

namespace {

// A private X server for the duration of a test, its display as xcb takes it.
class Xvfb {
public:
    Xvfb() : m_server(QStringLiteral("640x480x24")) {}
    bool isRunning() const { return !m_server.display().isEmpty(); }
    QByteArray display() const { return m_server.display().toLatin1(); }

private:
    zelmor::test::XvfbServer m_server;
};

// Whether another client can grab the key: it cannot while our grab holds it.
bool otherClientCanGrab(const QByteArray& display, int keysym, quint16 modifiers)
{
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(display.constData(), &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, setup->max_keycode - setup->min_keycode + 1),
        nullptr);
    xcb_keycode_t keycode = 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    for (int code = setup->min_keycode; code <= setup->max_keycode && !keycode; ++code)
        if (syms[(code - setup->min_keycode) * map->keysyms_per_keycode] == xcb_keysym_t(keysym))
            keycode = code;
    free(map);
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_grab_key_checked(c, 1, root, modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const bool ok = keycode != 0 && !error;
    free(error);
    xcb_disconnect(c);
    return ok;
}

} // namespace

TEST(X11KeyGrabber, GrabsTheKeyOnTheRootWindowUntilReleased)
{
    Xvfb server;
    if (!server.isRunning()) GTEST_SKIP() << "no Xvfb here";
    X11KeyGrabber grabber(server.display());
    ASSERT_TRUE(grabber.isAvailable());

    const Shortcut shortcut{Qt::Key_T, Qt::ControlModifier | Qt::AltModifier};
    const quint16 ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    ASSERT_TRUE(otherClientCanGrab(server.display(), 't', ctrlAlt));

    EXPECT_TRUE(grabber.grab(shortcut));
    EXPECT_FALSE(otherClientCanGrab(server.display(), 't', ctrlAlt));
    EXPECT_FALSE(otherClientCanGrab(server.display(), 't', ctrlAlt | XCB_MOD_MASK_LOCK)); // Caps Lock on
    EXPECT_TRUE(otherClientCanGrab(server.display(), 't', XCB_MOD_MASK_CONTROL)); // another combination

    // Counted: the second binding of the same combination keeps it grabbed.
    EXPECT_TRUE(grabber.grab(shortcut));
    grabber.release(shortcut);
    EXPECT_FALSE(otherClientCanGrab(server.display(), 't', ctrlAlt));
    grabber.release(shortcut);
    EXPECT_TRUE(otherClientCanGrab(server.display(), 't', ctrlAlt));
}

TEST(X11KeyGrabber, ACombinationHeldByAnotherProgramFails)
{
    Xvfb server;
    if (!server.isRunning()) GTEST_SKIP() << "no Xvfb here";
    X11KeyGrabber first(server.display());
    X11KeyGrabber second(server.display());
    const Shortcut shortcut{Qt::Key_F5, Qt::ShiftModifier};
    ASSERT_TRUE(first.grab(shortcut));
    EXPECT_FALSE(second.grab(shortcut));
    // The failed attempt left nothing behind: once the first lets go, it works.
    first.release(shortcut);
    EXPECT_TRUE(second.grab(shortcut));
}
