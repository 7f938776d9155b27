#include "tracker/ZRInfoExtractor.h"

#include "components/legacy/ZRHelper.h"
#include "platform/windows/WindowList.h"
#include "platform/windows/X11WindowListBackend.h"
#include "platform/workspace/Workspace.h"
#include "shared/ZRActivity.h"
#include "tests/platform/windows/X11TestDesktop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using zelmor::test::FakeWindowManager;
using zelmor::test::XvfbServer;

namespace {

// The tracker on a real X server: the workspace's default backend finds the
// frontmost application through the active window, the window list gives its
// title.
class X11SamplerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (server.display().isEmpty()) GTEST_SKIP() << "Xvfb could not be started";
        wm = std::make_unique<FakeWindowManager>(server.display());
        ASSERT_TRUE(wm->isConnected());
        platform::windows::WindowList::setBackend(
            std::make_shared<platform::windows::X11WindowListBackend>(server.display()));
        platform::workspace::Workspace::shared().setBackend(nullptr);
        // No accessibility bus: the title comes from the window list.
        ZelmorLegacy::ZRHelper::setAccessibilityAvailableOverride(false);
    }
    void TearDown() override
    {
        platform::windows::WindowList::setBackend(nullptr);
        ZelmorLegacy::ZRHelper::setAccessibilityAvailableOverride(std::nullopt);
    }

    // A desktop entry whose program is this test program.
    static void installDesktopEntry(const QString& identifier)
    {
        const QString folder = QString(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                       QStringLiteral("/applications"));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile entry(QString(folder + QLatin1Char('/') + identifier + QStringLiteral(".desktop")));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(QByteArray("[Desktop Entry]\nType=Application\nName=Sampler Test\nExec=") +
                    QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() +
                    QByteArray("\n"));
    }

    XvfbServer server;
    std::unique_ptr<FakeWindowManager> wm;
};

} // namespace

TEST_F(X11SamplerTest, SampleNamesTheActiveWindowsApplicationAndTitle)
{
    installDesktopEntry(QStringLiteral("org.example.SamplerTest"));
    const quint32 ownPid = quint32(QCoreApplication::applicationPid());
    const xcb_window_t other = wm->createWindow(QStringLiteral("Terminal"), 1, 0, 0, 300, 200);
    const xcb_window_t report =
        wm->createWindow(QStringLiteral("Quarterly report \u2014 Edited"), ownPid, 50, 50, 400, 300);
    wm->setStacking({other, report});
    wm->setActive(report);
    wm->sync();

    auto activity = ZRInfoExtractor::currentActivity();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->applicationProcessIdentifier(), qint32(ownPid));
    EXPECT_EQ(activity->applicationBundleIdentifier(), QStringLiteral("org.example.SamplerTest"));
    ASSERT_TRUE(activity->applicationExecutableURL());
    EXPECT_EQ(activity->applicationExecutableURL()->toLocalFile(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Quarterly report"));
    EXPECT_FALSE(activity->isFullscreen());

    wm->setTitle(report, QStringLiteral("Budget 2025"));
    wm->sync();
    activity = ZRInfoExtractor::currentActivity();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Budget 2025"));

    // A window that fills the screen (Xvfb's 1024×768) makes the sample full screen.
    const xcb_window_t player = wm->createWindow(QStringLiteral("Film"), ownPid, 0, 0, 1024, 768);
    wm->setStacking({other, report, player});
    wm->sync();
    activity = ZRInfoExtractor::currentActivity();
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Film"));
    EXPECT_TRUE(activity->isFullscreen());

    // An active window without _NET_WM_PID: the X server knows its client, this process.
    const xcb_window_t unstated = wm->createWindow(QStringLiteral("Splash"), 0);
    wm->setStacking({other, report, player, unstated});
    wm->setActive(unstated);
    wm->sync();
    activity = ZRInfoExtractor::currentActivity();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->applicationProcessIdentifier(), qint32(ownPid));
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Splash"));

    // An active window of another host: nothing is in front as far as we know.
    const xcb_window_t remote = wm->createWindow(QStringLiteral("Remote"), ownPid);
    wm->setString(remote, XCB_ATOM_WM_CLIENT_MACHINE, "elsewhere.example.org");
    wm->setActive(remote);
    wm->sync();
    EXPECT_FALSE(ZRInfoExtractor::currentActivity());
}
