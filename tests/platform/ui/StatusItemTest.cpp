#include "platform/ui/StatusItem.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusBarTrayWatcher.h"

#include "tests/platform/ui/FakeStatusNotifierWatcher.h"
#include "tests/platform/xpc/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QSystemTrayIcon>

using platform::ui::Menu;
using platform::ui::StatusBar;
using platform::ui::StatusItem;

TEST(StatusItem, WidthSettingReadsAsLimit)
{
    struct Case {
        std::optional<double> setting;
        std::optional<double> limit;
    };
    const Case cases[] = {
        {std::nullopt, 200},  {0.0, 200},   {-1.0, std::nullopt},
        {-0.5, std::nullopt}, {120.0, 120}, {500.0, 500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusItem::maximumWidthForSetting(c.setting), c.limit)
            << "setting " << c.setting.value_or(-999);
}

TEST(StatusItem, TitleIsTruncatedInTheMiddleToFitTheLimit)
{
    StatusItem* item = StatusBar::systemStatusBar().statusItemWithLength(StatusItem::variableLength);
    const QString title = "Writing the quarterly report for the board meeting · 1:23:45";
    item->setTitle(title);
    const QFontMetricsF metrics(item->font());
    ASSERT_GT(metrics.horizontalAdvance(title), 200);

    item->setMaximumWidth(StatusItem::maximumWidthForSetting(-1.0));
    EXPECT_EQ(item->displayedTitle(), title);
    EXPECT_DOUBLE_EQ(item->displayedWidth(), metrics.horizontalAdvance(title));

    for (double setting : {0.0, 120.0}) {
        item->setMaximumWidth(StatusItem::maximumWidthForSetting(setting));
        const double limit = setting == 0 ? 200 : setting;
        const QString shown = item->displayedTitle();
        EXPECT_LE(metrics.horizontalAdvance(shown), limit);
        EXPECT_LE(item->displayedWidth(), limit);
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        // Both ends survive a cut in the middle.
        EXPECT_TRUE(shown.startsWith("Wri"));
        EXPECT_TRUE(shown.endsWith("45"));
    }
    // The image takes its room from the title.
    item->setMaximumWidth(120);
    const QString withoutImage = item->displayedTitle();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::black);
    item->setImage(QIcon(pixmap));
    EXPECT_LT(item->displayedTitle().size(), withoutImage.size());
    EXPECT_LE(item->displayedWidth(), 120);

    // A short title is left whole.
    item->setTitle("0:05");
    EXPECT_EQ(item->displayedTitle(), "0:05");
    StatusBar::systemStatusBar().removeStatusItem(item);
}

TEST(StatusItem, TitleGoesIntoTheTooltipAndTheModelKeepsTheLook)
{
    StatusItem* item = StatusBar::systemStatusBar().statusItemWithLength(StatusItem::variableLength);
    item->setAutosaveName("info.vantorex.ZelmorHelper.mainStatusItem");
    EXPECT_TRUE(item->trayToolTip().isEmpty());
    item->setTitle("1:02");
    EXPECT_EQ(item->trayToolTip(), "1:02");
    item->setToolTip("Tracking paused");
    EXPECT_EQ(item->trayToolTip(), "1:02\nTracking paused");
    item->setTitle("");
    EXPECT_EQ(item->trayToolTip(), "Tracking paused");

    int changes = 0;
    QObject::connect(item, &StatusItem::changed, [&changes] { ++changes; });
    item->setAppearsDisabled(true);
    item->setAppearsDisabled(true);
    EXPECT_TRUE(item->appearsDisabled());
    item->setVisible(false);
    EXPECT_FALSE(item->isVisible());
    EXPECT_EQ(changes, 2); // unchanged values do not count

    int appearanceChanges = 0;
    QObject::connect(item, &StatusItem::effectiveAppearanceChanged, [&] { ++appearanceChanges; });
    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    EXPECT_EQ(appearanceChanges, 1);

    // Offscreen there is no tray; the item is a model only.
    EXPECT_FALSE(StatusBar::isTrayAvailable());
    EXPECT_EQ(item->trayIcon(), nullptr);
    StatusBar::systemStatusBar().removeStatusItem(item);
}

TEST(StatusItem, ClickOpensTheMenuOrCallsTheHandler)
{
    platform::ui::Application app;
    struct Delegate : platform::ui::MenuDelegate {
        int opened = 0;
        void menuWillOpen(Menu&) override { ++opened; }
    } delegate;
    Menu menu;
    menu.setDelegate(&delegate);

    StatusItem* item = StatusBar::systemStatusBar().statusItemWithLength(StatusItem::variableLength);
    int clicks = 0;
    item->setButtonClickHandler([&clicks] { ++clicks; });
    item->performClick();
    EXPECT_EQ(clicks, 1);
    item->setMenu(&menu);
    item->performClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(delegate.opened, 1);

    QPointer<StatusItem> guard(item);
    StatusBar::systemStatusBar().removeStatusItem(item);
    EXPECT_FALSE(StatusBar::systemStatusBar().items().contains(item));
    item->performClick(); // still alive until the event loop turns, but inert
    EXPECT_EQ(delegate.opened, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// Autostart before the panel: the item is made while the desktop has no tray.
TEST(StatusItem, AnItemMadeWithoutATrayGoesIntoTheTrayWhenTheWatcherAppears)
{
    zelmor::test::PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    platform::ui::StatusBarTrayWatcher watcher(bus.connect(QStringLiteral("tracker")));
    platform::ui::StatusBarTrayWatcher::setShared(&watcher);
    zelmor::test::FakeStatusNotifierWatcher panel(bus.connect(QStringLiteral("panel")));

    StatusItem* item = StatusBar::systemStatusBar().statusItemWithLength(StatusItem::variableLength);
    Menu menu;
    item->setMenu(&menu);
    EXPECT_FALSE(StatusBar::isTrayAvailable());
    EXPECT_EQ(item->trayIcon(), nullptr);

    // A watcher without a host shows nothing yet; its host coming up does.
    panel.hostRegistered = false;
    ASSERT_TRUE(panel.start());
    zelmor::test::waitUntil([] { return false; }, 200);
    EXPECT_EQ(item->trayIcon(), nullptr);
    panel.announceHost();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return item->trayIcon() != nullptr; }));
    EXPECT_TRUE(item->trayIcon()->isVisible());
    EXPECT_EQ(item->trayIcon()->contextMenu(), menu.qMenu());
    EXPECT_TRUE(StatusBar::isTrayAvailable());

    StatusBar::systemStatusBar().removeStatusItem(item);
    QCoreApplication::processEvents();
    platform::ui::StatusBarTrayWatcher::setShared(nullptr);
}

TEST(StatusItem, TheImageTellsPausedFromIdle)
{
    StatusItem* item = StatusBar::systemStatusBar().statusItemWithLength(StatusItem::variableLength);
    const auto pixels = [&] { return item->displayedImage().pixmap(QSize(64, 64)).toImage(); };
    const QImage active = pixels();
    item->setAppearsDisabled(true);
    item->setBadge(StatusItem::Badge::idle);
    const QImage idle = pixels();
    item->setBadge(StatusItem::Badge::paused);
    const QImage paused = pixels();
    EXPECT_NE(active, idle);
    EXPECT_NE(active, paused);
    EXPECT_NE(idle, paused);
    item->setAppearsDisabled(false);
    item->setBadge(StatusItem::Badge::none);
    EXPECT_EQ(pixels(), active);
    StatusBar::systemStatusBar().removeStatusItem(item);
}
