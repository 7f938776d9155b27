#include "app/shell/CustomizedDateRangePickerView.h"
#include "app/shell/DragTriggeredButton.h"
#include "app/shell/ScrollEventForwardingView.h"
#include "app/shell/TopLayoutGuideAlignedView.h"
#include "components/legacy/MainAppPreferences.h"
#include "platform/ui/Popover.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(DragTriggeredButton, EveryDragEntryClicksOnceAndNothingIsAccepted)
{
    DragTriggeredButton button(QStringLiteral("Projects"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
    EXPECT_TRUE(button.acceptDrops());

    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"))});
    for (int entry = 1; entry <= 2; ++entry) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &file, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &enter);
        EXPECT_EQ(clicks, entry);
        EXPECT_FALSE(enter.isAccepted());
        EXPECT_EQ(enter.dropAction(), Qt::IgnoreAction);
    }

    // A button that is off stays off, also for drags.
    button.setEnabled(false);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_EQ(clicks, 2);
}

TEST(TopLayoutGuideAlignedView, FirstChildKeepsItsOffsetBelowTheToolbar)
{
    QMainWindow window;
    window.resize(400, 300);
    QToolBar* toolbar = window.addToolBar(QStringLiteral("Main"));
    toolbar->addAction(QStringLiteral("Add"));
    toolbar->setMinimumHeight(40);
    auto* central = new QWidget;
    window.setCentralWidget(central);

    // Reaching up under the toolbar, as the sidebar does.
    auto* underToolbar = new TopLayoutGuideAlignedView(&window);
    underToolbar->setGuideOffset(12);
    auto* line = new QWidget(underToolbar);
    line->setGeometry(0, 0, 400, 1);
    underToolbar->setGeometry(0, 0, 400, 300);
    // Inside the content already.
    auto* inContent = new TopLayoutGuideAlignedView(central);
    inContent->setGuideOffset(12);
    auto* label = new QWidget(inContent);
    label->setGeometry(0, 0, 50, 20);
    // Nothing to align.
    auto* empty = new TopLayoutGuideAlignedView(central);

    EXPECT_FALSE(underToolbar->layoutGuideConstant()) << "no window yet";
    window.show();
    QApplication::processEvents();

    const int guide = central->mapTo(&window, QPoint(0, 0)).y();
    ASSERT_GE(guide, 40);
    EXPECT_EQ(underToolbar->guideTop(), guide);
    EXPECT_EQ(line->mapTo(&window, QPoint(0, 0)).y(), guide + 12);
    EXPECT_EQ(label->mapTo(&window, QPoint(0, 0)).y(), guide + 12);
    EXPECT_EQ(empty->layoutGuideConstant(), std::nullopt);

    // A new offset waits for the constant, as a constraint's would.
    underToolbar->setGuideOffset(20);
    EXPECT_EQ(line->y(), guide + 12);
    underToolbar->setLayoutGuideConstant(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(line->y(), guide) << "no NaN reaches the geometry";
    underToolbar->setLayoutGuideConstant(20);
    EXPECT_EQ(line->y(), guide + 20);

    // The toolbar going away moves the guide, and the line with it.
    toolbar->hide();
    QApplication::processEvents();
    const int bare = central->mapTo(&window, QPoint(0, 0)).y();
    EXPECT_LT(bare, guide);
    EXPECT_EQ(line->y(), bare + 20);
}

TEST(CustomizedDateRangePickerView, PopoverFollowsTheAnimationSetting)
{
    auto& preferences = ZelmorLegacy::MainAppPreferences::sharedInstance();
    for (const bool animated : {false, true}) {
        preferences.setPopoverAnimationsEnabled(animated);
        CustomizedDateRangePickerView picker;
        picker.show();
        picker.displayExpandedDatePicker();
        auto* popover = picker.findChild<platform::ui::Popover*>();
        ASSERT_NE(popover, nullptr);
        EXPECT_EQ(popover->animates(), animated);
        EXPECT_EQ(popover->behavior(), platform::ui::Popover::Behavior::transient);
        picker.closeExpandedDatePicker();
    }
}

void sendWheel(QWidget* widget, int angleDeltaY)
{
    const QPointF at(5, 5);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, angleDeltaY), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &wheel);
}

TEST(ScrollEventForwardingView, ScrollsItsTargetUntilTheTargetIsGone)
{
    QWidget window;
    window.resize(300, 200);
    auto* target = new QScrollArea(&window);
    target->setGeometry(0, 0, 150, 200);
    auto* document = new QWidget;
    document->setFixedSize(100, 2000);
    target->setWidget(document);
    auto* forwarding = new ScrollEventForwardingView(&window);
    forwarding->setGeometry(150, 0, 150, 200);
    forwarding->setScrollEventTarget(target);
    window.show();
    QApplication::processEvents();

    sendWheel(forwarding, -120);
    EXPECT_GT(target->verticalScrollBar()->value(), 0);

    const int scrolled = target->verticalScrollBar()->value();
    forwarding->setScrollEventTarget(nullptr);
    const QPointF at(5, 5);
    QWheelEvent wheel(at, forwarding->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(forwarding, &wheel);
    EXPECT_FALSE(wheel.isAccepted()) << "left to the parent, as over any view";
    EXPECT_EQ(target->verticalScrollBar()->value(), scrolled);

    forwarding->setScrollEventTarget(target);
    delete target;
    sendWheel(forwarding, -120); // a target that went away is not reached
    EXPECT_EQ(forwarding->scrollEventTarget(), nullptr);
}

} // namespace
