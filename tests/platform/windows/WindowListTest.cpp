#include "platform/windows/WindowList.h"
#include "platform/windows/InMemoryWindowListBackend.h"
#include "platform/windows/X11WindowListBackend.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

using namespace platform::windows;

namespace {

WindowInfo window(quint32 number, const QString& name, bool onScreen = true, int layer = WindowLayer::Normal)
{
    WindowInfo info;
    info.windowNumber = number;
    info.ownerProcessIdentifier = pid_t(1000 + number);
    info.ownerName = QStringLiteral("app");
    info.name = name;
    info.layer = layer;
    info.bounds = QRectF(0, 0, 800, 600);
    info.isOnScreen = onScreen;
    return info;
}

QList<quint32> numbers(const QList<WindowInfo>& windows)
{
    QList<quint32> result;
    for (const WindowInfo& w : windows)
        result.append(w.windowNumber);
    return result;
}

class WindowListTest : public ::testing::Test {
protected:
    void SetUp() override { WindowList::setBackend(backend); }
    void TearDown() override { WindowList::setBackend(nullptr); }

    std::shared_ptr<InMemoryWindowListBackend> backend = std::make_shared<InMemoryWindowListBackend>();
};

} // namespace

TEST_F(WindowListTest, OnScreenWindowsKeepTheirOrderAndLeaveOutHiddenOnes)
{
    backend->setWindows({window(3, QStringLiteral("front")), window(7, QStringLiteral("minimised"), false),
                         window(5, QStringLiteral("desktop"), true, WindowLayer::Desktop),
                         window(1, QStringLiteral("dock"), true, WindowLayer::Dock),
                         window(2, QStringLiteral("back"))});

    EXPECT_EQ(numbers(WindowList::onScreenWindows()), (QList<quint32>{3, 5, 1, 2}));
    EXPECT_EQ(numbers(WindowList::onScreenWindows(DesktopElements::Exclude)), (QList<quint32>{3, 1, 2}));
    // Records pass through unchanged.
    EXPECT_EQ(WindowList::onScreenWindows().first(), window(3, QStringLiteral("front")));
}

TEST_F(WindowListTest, NamesAreAbsentWithoutScreenCaptureAccess)
{
    backend->setWindows({window(1, QStringLiteral("Inbox")), window(2, QString())});
    backend->setScreenCaptureAccessGranted(false);

    EXPECT_FALSE(WindowList::screenCaptureAccessGranted());
    const auto windows = WindowList::onScreenWindows();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0].name, std::nullopt);
    EXPECT_EQ(windows[1].name, std::nullopt);
    EXPECT_EQ(windows[0].ownerProcessIdentifier, 1001);

    // Asking does not grant by itself; each request is counted.
    EXPECT_FALSE(WindowList::requestScreenCaptureAccess());
    EXPECT_FALSE(WindowList::requestScreenCaptureAccess());
    EXPECT_EQ(backend->screenCaptureAccessRequestCount(), 2);

    backend->setScreenCaptureAccessGranted(true);
    EXPECT_EQ(WindowList::onScreenWindows()[0].name, QStringLiteral("Inbox"));
    EXPECT_EQ(WindowList::onScreenWindows()[1].name, QString());
}

TEST_F(WindowListTest, ActiveWindowAndScreensComeFromTheBackend)
{
    EXPECT_EQ(WindowList::activeWindow(), std::nullopt);
    EXPECT_EQ(WindowList::activeWindowProcessIdentifier(), std::nullopt);

    backend->setActiveWindow(ActiveWindow{42, 4242, {}, std::nullopt});
    EXPECT_EQ(WindowList::activeWindow(), (ActiveWindow{42, 4242, {}, std::nullopt}));
    EXPECT_EQ(WindowList::activeWindowProcessIdentifier(), 4242);

    backend->setScreenFrames({QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1280, 1024)});
    EXPECT_EQ(WindowList::screenFrames(),
              (QList<QRectF>{QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1280, 1024)}));
}

TEST(WindowListWithoutXServer, EveryAnswerIsEmptyButTheScreens)
{
    qunsetenv("DISPLAY");
    WindowList::setBackend(nullptr);
    EXPECT_TRUE(WindowList::onScreenWindows().isEmpty());
    EXPECT_EQ(WindowList::activeWindow(), std::nullopt);
    EXPECT_EQ(WindowList::activeWindowProcessIdentifier(), std::nullopt);
    // The screens are Qt's then.
    ASSERT_TRUE(QGuiApplication::primaryScreen());
    EXPECT_EQ(WindowList::screenFrames(),
              (QList<QRectF>{QRectF(QGuiApplication::primaryScreen()->geometry())}));
    EXPECT_TRUE(WindowList::screenCaptureAccessGranted());
    EXPECT_TRUE(WindowList::requestScreenCaptureAccess());

    // A display that no server serves.
    X11WindowListBackend nowhere(QStringLiteral(":4711"));
    EXPECT_TRUE(nowhere.windows().isEmpty());
    EXPECT_EQ(nowhere.activeWindow(), std::nullopt);
    EXPECT_TRUE(nowhere.screenFrames().isEmpty());
}
