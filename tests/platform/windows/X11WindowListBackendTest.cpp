#include "platform/windows/X11WindowListBackend.h"
#include "platform/windows/WindowList.h"

#include "tests/platform/windows/X11TestDesktop.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSysInfo>

using namespace platform::windows;
using zelmor::test::FakeWindowManager;
using zelmor::test::XvfbServer;

namespace {

class X11WindowListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (server.display().isEmpty()) GTEST_SKIP() << "Xvfb could not be started";
        wm = std::make_unique<FakeWindowManager>(server.display());
        ASSERT_TRUE(wm->isConnected());
        backend = std::make_shared<X11WindowListBackend>(server.display());
        WindowList::setBackend(backend);
    }
    void TearDown() override { WindowList::setBackend(nullptr); }

    QHash<quint32, WindowInfo> allWindows()
    {
        QHash<quint32, WindowInfo> byNumber;
        for (const WindowInfo& w : backend->windows())
            byNumber.insert(w.windowNumber, w);
        return byNumber;
    }

    XvfbServer server;
    std::unique_ptr<FakeWindowManager> wm;
    std::shared_ptr<X11WindowListBackend> backend;
};

QList<quint32> numbers(const QList<WindowInfo>& windows)
{
    QList<quint32> result;
    for (const WindowInfo& w : windows)
        result.append(w.windowNumber);
    return result;
}

} // namespace

TEST_F(X11WindowListTest, ReadsTitlesOwnersAndBoundsFrontToBack)
{
    const quint32 ownPid = quint32(QCoreApplication::applicationPid());
    const xcb_window_t terminal = wm->createWindow(QStringLiteral("Terminal — ~/src"), 111, 0, 0, 300, 200);
    wm->setString(terminal, XCB_ATOM_WM_CLASS, QByteArray("term\0Terminal\0", 14));
    // A client inside a frame of 400×300 at (100, 50), as a reparenting window manager keeps it.
    const xcb_window_t frame = wm->createWindow(QString(), 0, 100, 50, 400, 300);
    const xcb_window_t editor =
        wm->createWindow(QStringLiteral("Résumé.txt"), ownPid, 5, 20, 390, 275, frame);
    wm->setCardinals(editor, "_NET_FRAME_EXTENTS", {5, 5, 20, 5});
    const xcb_window_t back = wm->createWindow(QStringLiteral("Back"), 333);
    const xcb_window_t gone = wm->createWindow(QStringLiteral("Gone"), 444);
    wm->sync();

    // No window manager has published a list yet.
    EXPECT_TRUE(WindowList::onScreenWindows().isEmpty());

    wm->destroy(gone);
    wm->setStacking({back, gone, editor, terminal});
    wm->sync();

    const QList<WindowInfo> windows = WindowList::onScreenWindows();
    ASSERT_EQ(numbers(windows), (QList<quint32>{terminal, editor, back}));

    EXPECT_EQ(windows[0].name, QStringLiteral("Terminal — ~/src"));
    EXPECT_EQ(windows[0].ownerProcessIdentifier, 111);
    EXPECT_EQ(windows[0].ownerName, QStringLiteral("Terminal"));
    EXPECT_EQ(windows[0].hints.classInstance, QStringLiteral("term"));
    EXPECT_EQ(windows[0].hints.className, QStringLiteral("Terminal"));
    EXPECT_EQ(windows[0].bounds, QRectF(0, 0, 300, 200));

    EXPECT_EQ(windows[1].name, QStringLiteral("Résumé.txt"));
    EXPECT_EQ(windows[1].ownerProcessIdentifier, pid_t(ownPid));
    // Without WM_CLASS the owner is named after the process.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(ownPid));
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    EXPECT_EQ(windows[1].ownerName, QString::fromUtf8(comm.readAll().trimmed()));
    EXPECT_EQ(windows[1].bounds, QRectF(100, 50, 400, 300));

    for (const WindowInfo& w : windows) {
        EXPECT_EQ(w.layer, WindowLayer::Normal);
        EXPECT_EQ(w.sharingState, WindowSharingState::ReadOnly);
        EXPECT_TRUE(w.isOnScreen);
    }
}

TEST(X11WindowOwner, WindowPidUnlessTheServerKnowsTheClientInASandbox)
{
    const auto sandboxed = [](pid_t pid) { return pid == 900; };
    struct Case {
        const char* what;
        std::optional<quint32> windowPid;
        bool local;
        std::optional<quint32> clientPid;
        pid_t expected;
    };
    const Case cases[] = {
        {"both agree", 10, true, 10, 10},
        {"window pid only", 10, true, std::nullopt, 10},
        {"client pid only (no _NET_WM_PID)", std::nullopt, true, 20, 20},
        {"a client of ours that states another pid", 10, true, 30, 10},
        {"a sandboxed client's own numbering", 2, true, 900, 900},
        {"another host", 10, false, std::nullopt, 0},
        {"another host through a local proxy", std::nullopt, false, 40, 0},
        {"zero and out-of-range pids", 0, true, quint32(1) << 31, 0},
        {"nothing", std::nullopt, true, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(X11WindowListBackend::ownerProcess(c.windowPid, c.local, c.clientPid, sandboxed),
                  c.expected);
    }
}

TEST_F(X11WindowListTest, ARenamedWindowChangesTheNextRead)
{
    const xcb_window_t w = wm->createWindow(QStringLiteral("Draft 1"), 111);
    wm->setStacking({w});
    wm->sync();
    ASSERT_EQ(WindowList::onScreenWindows().size(), 1);
    EXPECT_EQ(WindowList::onScreenWindows()[0].name, QStringLiteral("Draft 1"));

    wm->setTitle(w, QStringLiteral("Draft 2 — 東京"));
    wm->sync();
    EXPECT_EQ(WindowList::onScreenWindows()[0].name, QStringLiteral("Draft 2 — 東京"));

    // Without _NET_WM_NAME the ICCCM name (Latin-1) serves; without either the name is empty.
    wm->deleteProperty(w, "_NET_WM_NAME");
    wm->setString(w, XCB_ATOM_WM_NAME, QByteArray("Caf\xe9"));
    wm->sync();
    EXPECT_EQ(WindowList::onScreenWindows()[0].name, QStringLiteral("Café"));

    wm->deleteProperty(w, "WM_NAME");
    wm->sync();
    EXPECT_EQ(WindowList::onScreenWindows()[0].name, QString());
}

TEST_F(X11WindowListTest, WhatChangesBetweenReadsIsReadAgain)
{
    // A client in a frame, as a reparenting window manager holds it, and a second window.
    const xcb_window_t frame = wm->createWindow(QString(), 0, 100, 50, 400, 300);
    const xcb_window_t editor = wm->createWindow(QStringLiteral("Notes"), 111, 5, 20, 390, 275, frame);
    wm->setString(editor, XCB_ATOM_WM_CLASS, QByteArray("notes\0Notes\0", 13));
    const xcb_window_t viewer = wm->createWindow(QStringLiteral("Viewer"), 222);
    wm->setStacking({viewer, editor});
    wm->setActive(editor);
    wm->sync();
    ASSERT_EQ(numbers(WindowList::onScreenWindows()), (QList<quint32>{editor, viewer}));
    EXPECT_EQ(WindowList::activeWindowProcessIdentifier(), 111);

    wm->move(frame, 300, 200);
    wm->setCardinals(editor, "_NET_WM_PID", {333});
    wm->setString(editor, XCB_ATOM_WM_CLASS, QByteArray("draw\0Draw\0", 11));
    wm->setAtoms(viewer, "_NET_WM_STATE", {"_NET_WM_STATE_HIDDEN"});
    wm->setStacking({editor, viewer});
    wm->setActive(viewer);
    wm->sync();

    const auto windows = allWindows();
    EXPECT_EQ(numbers(backend->windows()), (QList<quint32>{viewer, editor})) << "the new order";
    EXPECT_EQ(windows[editor].bounds, QRectF(305, 220, 390, 275)) << "moved with its frame";
    EXPECT_EQ(windows[editor].ownerProcessIdentifier, 333);
    EXPECT_EQ(windows[editor].hints.className, QStringLiteral("Draw"));
    EXPECT_FALSE(windows[viewer].isOnScreen) << "minimised";
    EXPECT_EQ(WindowList::activeWindowProcessIdentifier(), 222);

    wm->destroy(viewer);
    wm->sync();
    EXPECT_EQ(numbers(backend->windows()), (QList<quint32>{editor})) << "gone before the manager says so";
}

TEST_F(X11WindowListTest, LayersFollowTheWindowTypeAndOnlyVisibleWindowsAreOnScreen)
{
    struct Case {
        const char* title;
        QList<const char*> types;
        int layer;
    };
    const QList<Case> cases = {
        {"untyped", {}, WindowLayer::Normal},
        {"normal", {"_NET_WM_WINDOW_TYPE_NORMAL"}, WindowLayer::Normal},
        {"dialog", {"_NET_WM_WINDOW_TYPE_DIALOG"}, WindowLayer::Normal},
        {"unknown type first",
         {"_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_NET_WM_WINDOW_TYPE_UTILITY"},
         WindowLayer::Floating},
        {"dock", {"_NET_WM_WINDOW_TYPE_DOCK"}, WindowLayer::Dock},
        {"notification", {"_NET_WM_WINDOW_TYPE_NOTIFICATION"}, WindowLayer::Notification},
        {"menu", {"_NET_WM_WINDOW_TYPE_POPUP_MENU"}, WindowLayer::PopUpMenu},
        {"desktop", {"_NET_WM_WINDOW_TYPE_DESKTOP"}, WindowLayer::Desktop},
    };
    QList<xcb_window_t> typed;
    for (const Case& c : cases) {
        const xcb_window_t w = wm->createWindow(QString::fromLatin1(c.title), 111);
        if (!c.types.isEmpty()) wm->setAtoms(w, "_NET_WM_WINDOW_TYPE", c.types);
        typed.append(w);
    }
    const xcb_window_t unmapped = wm->createWindow(QStringLiteral("unmapped"), 111);
    wm->unmap(unmapped);
    const xcb_window_t minimised = wm->createWindow(QStringLiteral("minimised"), 111);
    wm->setAtoms(minimised, "_NET_WM_STATE", {"_NET_WM_STATE_HIDDEN"});
    const xcb_window_t otherDesktop = wm->createWindow(QStringLiteral("other desktop"), 111);
    wm->setCardinals(otherDesktop, "_NET_WM_DESKTOP", {1});
    const xcb_window_t sticky = wm->createWindow(QStringLiteral("sticky"), 111);
    wm->setCardinals(sticky, "_NET_WM_DESKTOP", {0xFFFFFFFF});
    wm->setCardinals(wm->root(), "_NET_CURRENT_DESKTOP", {0});

    const QList<xcb_window_t> frontToBack =
        typed + QList<xcb_window_t>{unmapped, minimised, otherDesktop, sticky};
    wm->setStacking(QList<xcb_window_t>(frontToBack.crbegin(), frontToBack.crend()));
    wm->sync();

    const auto all = allWindows();
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].title);
        ASSERT_TRUE(all.contains(typed[i]));
        EXPECT_EQ(all[typed[i]].layer, cases[i].layer);
        EXPECT_TRUE(all[typed[i]].isOnScreen);
    }
    EXPECT_FALSE(all[unmapped].isOnScreen);
    EXPECT_FALSE(all[minimised].isOnScreen);
    EXPECT_FALSE(all[otherDesktop].isOnScreen);
    EXPECT_TRUE(all[sticky].isOnScreen);

    QList<quint32> expected = typed + QList<quint32>{sticky};
    EXPECT_EQ(numbers(WindowList::onScreenWindows()), expected);
    expected.removeOne(typed.last()); // the desktop
    EXPECT_EQ(numbers(WindowList::onScreenWindows(DesktopElements::Exclude)), expected);
}

TEST_F(X11WindowListTest, TheActiveWindowNamesItsOwnerOnlyWhenThatIsCertain)
{
    const xcb_window_t editor = wm->createWindow(QStringLiteral("Editor"), 111);
    const xcb_window_t browser = wm->createWindow(QStringLiteral("Browser"), 222);
    wm->setString(browser, XCB_ATOM_WM_CLIENT_MACHINE, QSysInfo::machineHostName().toLatin1());
    const xcb_window_t noPid = wm->createWindow(QStringLiteral("No pid"), 0);
    const xcb_window_t remote = wm->createWindow(QStringLiteral("Remote"), 333);
    wm->setString(remote, XCB_ATOM_WM_CLIENT_MACHINE, "elsewhere.example.org");
    const xcb_window_t gone = wm->createWindow(QStringLiteral("Gone"), 444);
    wm->destroy(gone);
    wm->setStacking({editor, browser, noPid, remote});
    wm->sync();

    EXPECT_EQ(WindowList::activeWindow(), std::nullopt); // never set

    struct Case {
        const char* what;
        xcb_window_t active;
        std::optional<pid_t> pid;
    };
    const QList<Case> cases = {
        {"editor", editor, 111},
        {"browser on this host", browser, 222},
        {"none", XCB_WINDOW_NONE, std::nullopt},
        // The server knows which client made it: this process.
        {"window without pid", noPid, pid_t(QCoreApplication::applicationPid())},
        {"window of another host", remote, std::nullopt},
        {"destroyed window", gone, std::nullopt},
        {"editor again", editor, 111},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wm->setActive(c.active);
        wm->sync();
        EXPECT_EQ(WindowList::activeWindowProcessIdentifier(), c.pid);
        if (c.pid) {
            EXPECT_EQ(WindowList::activeWindow(), (ActiveWindow{c.active, *c.pid, {}, std::nullopt}));
        }
    }

    // The list does not hand out the other host's pid either.
    EXPECT_EQ(allWindows()[remote].ownerProcessIdentifier, 0);
}

TEST_F(X11WindowListTest, ScreenFramesComeFromTheServer)
{
    EXPECT_EQ(WindowList::screenFrames(), (QList<QRectF>{QRectF(0, 0, 1024, 768)}));
}

TEST_F(X11WindowListTest, ReconnectsWhenTheServerComesBack)
{
    // A backend that follows DISPLAY, so the server can come back on any free
    // display: reusing the old number would race with other tests' servers.
    const QByteArray savedDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", server.display().toLocal8Bit());
    backend = std::make_shared<X11WindowListBackend>();
    WindowList::setBackend(backend);

    const xcb_window_t w = wm->createWindow(QStringLiteral("Before"), 111);
    wm->setStacking({w});
    wm->setActive(w);
    wm->sync();
    ASSERT_EQ(WindowList::onScreenWindows().size(), 1);

    wm.reset();
    server.stop();
    EXPECT_TRUE(WindowList::onScreenWindows().isEmpty());
    EXPECT_EQ(WindowList::activeWindow(), std::nullopt);
    EXPECT_TRUE(WindowList::screenFrames().isEmpty());

    XvfbServer restarted;
    ASSERT_FALSE(restarted.display().isEmpty());
    qputenv("DISPLAY", restarted.display().toLocal8Bit());
    FakeWindowManager again(restarted.display());
    ASSERT_TRUE(again.isConnected());
    const xcb_window_t after = again.createWindow(QStringLiteral("After"), 222);
    again.setStacking({after});
    again.setActive(after);
    again.sync();

    EXPECT_TRUE(zelmor::test::waitUntil([] { return !WindowList::onScreenWindows().isEmpty(); }, 10000));
    if (!WindowList::onScreenWindows().isEmpty()) {
        EXPECT_EQ(WindowList::onScreenWindows()[0].name, QStringLiteral("After"));
        EXPECT_EQ(WindowList::activeWindowProcessIdentifier(), 222);
    }
    qputenv("DISPLAY", savedDisplay);
}
