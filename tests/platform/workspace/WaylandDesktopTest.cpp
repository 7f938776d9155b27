// A Wayland session without an X server: the frontmost application and its
// window come from the accessibility tree's active frame.

#include "platform/windows/WindowList.h"
#include "platform/workspace/Workspace.h"

#include "tests/platform/windows/WaylandTestDesktop.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

using platform::windows::WindowList;
using platform::workspace::Workspace;

namespace {

const QString windowTitle = QStringLiteral("draft.txt — Wayland Notes");

// A Wayland-native window with a little content.
ZELMOR_TEST_CHILD_MODE("wayland-window", [](const QStringList& arguments) {
    QWidget window;
    window.setWindowTitle(arguments.value(0, windowTitle));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Notes")));
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    return QApplication::exec();
});

class WaylandDesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!desktop.isReady()) GTEST_SKIP() << desktop.problem().toStdString();
        WindowList::setBackend(nullptr); // the session's own
    }
    void TearDown() override
    {
        for (QProcess* process : {&second, &window}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(5000)) process->kill();
            process->waitForFinished();
        }
    }

    zelmor::test::WaylandTestDesktop& desktop = zelmor::test::WaylandTestDesktop::instance();
    QProcess window;
    QProcess second;
};

} // namespace

TEST_F(WaylandDesktopTest, TheActiveFrameIsTheFrontmostApplicationWithItsTitle)
{
    window.setProcessEnvironment(desktop.applicationEnvironment());
    zelmor::test::startChild(window, QStringLiteral("wayland-window"));
    ASSERT_TRUE(window.waitForStarted(5000));
    const pid_t pid = pid_t(window.processId());

    std::optional<platform::windows::ActiveWindow> active;
    ASSERT_TRUE(zelmor::test::waitUntil(
        [&] {
            active = WindowList::activeWindow();
            return active && active->processIdentifier == pid;
        },
        20000))
        << "no active frame of the window's process";

    EXPECT_EQ(active->title, windowTitle);

    const auto front = Workspace::shared().frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->processIdentifier, pid);

    // The window list holds its frame, with its title.
    bool listed = false;
    for (const auto& w : WindowList::onScreenWindows())
        if (w.ownerProcessIdentifier == pid && w.name == windowTitle) listed = true;
    EXPECT_TRUE(listed);

    // A second window comes to the front; the first one's frame is no longer active.
    second.setProcessEnvironment(desktop.applicationEnvironment());
    zelmor::test::startChild(second, QStringLiteral("wayland-window"), {QStringLiteral("Second window")});
    ASSERT_TRUE(second.waitForStarted(5000));
    ASSERT_TRUE(zelmor::test::waitUntil(
        [&] {
            active = WindowList::activeWindow();
            return active && active->processIdentifier == pid_t(second.processId());
        },
        20000));
    EXPECT_EQ(active->title, QStringLiteral("Second window"));
}

TEST_F(WaylandDesktopTest, UnderXWaylandTheWaylandWindowInFrontIsTheFrame)
{
    if (desktop.xwaylandDisplay().isEmpty()) GTEST_SKIP() << "Xwayland is not installed";
    const QString xmessage = QStringLiteral("/usr/bin/xmessage");
    if (!QFileInfo(xmessage).isExecutable()) GTEST_SKIP() << "xmessage (x11-utils) is not installed";
    qputenv("DISPLAY", desktop.xwaylandDisplay().toLatin1());

    // An X11 program in front: the X server names it.
    QProcessEnvironment x11 = desktop.applicationEnvironment();
    x11.insert(QStringLiteral("DISPLAY"), desktop.xwaylandDisplay());
    second.setProcessEnvironment(x11);
    second.start(xmessage, {QStringLiteral("An X11 notice")});
    ASSERT_TRUE(second.waitForStarted(5000));
    std::optional<platform::windows::ActiveWindow> active;
    ASSERT_TRUE(zelmor::test::waitUntil(
        [&] {
            active = WindowList::activeWindow();
            return active && active->processIdentifier == pid_t(second.processId());
        },
        20000));
    EXPECT_NE(active->windowNumber, 0u) << "an X11 window";

    // A Wayland-native window comes to the front: XWayland has no active window
    // then, and the accessibility tree's active frame is the one.
    window.setProcessEnvironment(desktop.applicationEnvironment());
    zelmor::test::startChild(window, QStringLiteral("wayland-window"));
    ASSERT_TRUE(window.waitForStarted(5000));
    ASSERT_TRUE(zelmor::test::waitUntil(
        [&] {
            active = WindowList::activeWindow();
            return active && active->processIdentifier == pid_t(window.processId());
        },
        20000));
    EXPECT_EQ(active->title, windowTitle);
    qunsetenv("DISPLAY");
}
