#include "platform/workspace/X11WorkspaceBackend.h"

#include "platform/windows/WindowList.h"
#include "platform/windows/X11WindowListBackend.h"
#include "tests/platform/windows/X11TestDesktop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <limits>

using platform::workspace::X11WorkspaceBackend;
using zelmor::test::FakeWindowManager;
using zelmor::test::XvfbServer;

namespace {

class X11WorkspaceBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (server.display().isEmpty()) GTEST_SKIP() << "Xvfb could not be started";
        wm = std::make_unique<FakeWindowManager>(server.display());
        ASSERT_TRUE(wm->isConnected());
        platform::windows::WindowList::setBackend(
            std::make_shared<platform::windows::X11WindowListBackend>(server.display()));
    }
    void TearDown() override { platform::windows::WindowList::setBackend(nullptr); }

    XvfbServer server;
    std::unique_ptr<FakeWindowManager> wm;
    X11WorkspaceBackend backend;
};

} // namespace

TEST_F(X11WorkspaceBackendTest, FrontmostApplicationOwnsTheActiveWindow)
{
    EXPECT_FALSE(backend.frontmostApplication()) << "no active window yet";

    const pid_t ownPid = pid_t(QCoreApplication::applicationPid());
    const xcb_window_t window = wm->createWindow(QStringLiteral("Editor"), quint32(ownPid));
    wm->setStacking({window});
    wm->setActive(window);
    wm->sync();

    const auto application = backend.frontmostApplication();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->processIdentifier, ownPid);
    const QFileInfo program(QCoreApplication::applicationFilePath());
    EXPECT_EQ(application->executableURL, QUrl::fromLocalFile(program.canonicalFilePath()));
    EXPECT_EQ(application->bundleIdentifier, program.fileName()) << "no desktop entry: the executable's name";
}

TEST_F(X11WorkspaceBackendTest, UnknownOwnersGiveNoFrontmostApplication)
{
    const pid_t ownPid = pid_t(QCoreApplication::applicationPid());
    const xcb_window_t remote = wm->createWindow(QStringLiteral("Remote"), quint32(ownPid));
    wm->setString(remote, XCB_ATOM_WM_CLIENT_MACHINE, QByteArray("elsewhere.example.org"));
    // A pid no process has.
    const xcb_window_t gone =
        wm->createWindow(QStringLiteral("Gone"), quint32(std::numeric_limits<pid_t>::max()));
    wm->setStacking({remote, gone});

    for (const xcb_window_t w : {remote, gone}) {
        SCOPED_TRACE(w);
        wm->setActive(w);
        wm->sync();
        EXPECT_FALSE(backend.frontmostApplication());
    }
}

TEST(X11WorkspaceBackendWithoutServerTest, NoServerGivesNoFrontmostApplication)
{
    platform::windows::WindowList::setBackend(
        std::make_shared<platform::windows::X11WindowListBackend>(QStringLiteral(":64999")));
    X11WorkspaceBackend backend;
    EXPECT_FALSE(backend.frontmostApplication());
    EXPECT_TRUE(backend.runningApplication(pid_t(QCoreApplication::applicationPid())))
        << "/proc still answers";
    platform::windows::WindowList::setBackend(nullptr);
}
