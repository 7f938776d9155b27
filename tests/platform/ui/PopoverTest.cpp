#include "platform/ui/Popover.h"
#include "platform/ui/ViewController.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {

class Recorder : public PopoverDelegate {
public:
    bool detachable = false;
    bool allowClose = true;
    int closed = 0;
    bool popoverShouldClose(Popover&) override { return allowClose; }
    bool popoverShouldDetach(Popover&) override { return detachable; }
    void popoverDidClose(Popover&) override { ++closed; }
};

class PopoverFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        auto* layout = new QVBoxLayout(&window);
        anchor = new QPushButton("Filters");
        elsewhere = new QPushButton("Elsewhere");
        layout->addWidget(anchor);
        layout->addWidget(elsewhere);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        content.setPreferredContentSize({200, 120});
        popover.setContentViewController(&content);
        popover.setAnimates(false);
        popover.setDelegate(&recorder);
    }

    QWidget window;
    QPushButton* anchor = nullptr;
    QPushButton* elsewhere = nullptr;
    ViewController content;
    Popover popover;
    Recorder recorder;
};

} // namespace

TEST_F(PopoverFixture, ATransientPopoverClosesOnAnOutsideClickAndOnEscape)
{
    popover.setBehavior(Popover::Behavior::transient);
    popover.show(anchor->rect(), anchor, PopoverEdge::bottom);
    ASSERT_TRUE(popover.isShown());
    EXPECT_EQ(content.view()->window(), popover.popoverWindow());
    // Clicks inside keep it open.
    QTest::mouseClick(content.view(), Qt::LeftButton);
    EXPECT_TRUE(popover.isShown());
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    EXPECT_FALSE(popover.isShown());
    EXPECT_EQ(recorder.closed, 1);
    // The content controller keeps its view for the next time.
    EXPECT_TRUE(content.isViewLoaded());

    popover.show(anchor->rect(), anchor, PopoverEdge::bottom);
    QTest::keyClick(content.view(), Qt::Key_Escape);
    EXPECT_FALSE(popover.isShown());
    EXPECT_EQ(recorder.closed, 2);

    // The delegate may keep it open.
    recorder.allowClose = false;
    popover.show(anchor->rect(), anchor, PopoverEdge::bottom);
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    EXPECT_TRUE(popover.isShown());
    popover.close();
    EXPECT_FALSE(popover.isShown());
}

TEST_F(PopoverFixture, AnApplicationDefinedPopoverClosesOnlyWhenTold)
{
    popover.setBehavior(Popover::Behavior::applicationDefined);
    popover.show(anchor->rect(), anchor, PopoverEdge::bottom);
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    QTest::keyClick(content.view(), Qt::Key_Escape);
    EXPECT_TRUE(popover.isShown());
    EXPECT_EQ(recorder.closed, 0);
    popover.close();
    EXPECT_FALSE(popover.isShown());
    EXPECT_EQ(recorder.closed, 1);
}

TEST_F(PopoverFixture, ShowsBelowTheAnchorAndHonoursSizeLimits)
{
    popover.setMaximumContentSize({150, 400});
    popover.showFromFixedToolbarButtonFrame(anchor);
    ASSERT_TRUE(popover.isShown());
    EXPECT_EQ(popover.positioningView(), &window);
    EXPECT_EQ(popover.contentSize(), QSize(150, 120));
    const QRect frame = popover.popoverWindow()->geometry();
    const QPoint anchorBottom = anchor->mapToGlobal(QPoint(0, anchor->height()));
    EXPECT_GE(frame.top(), anchorBottom.y());
    EXPECT_EQ(popover.shownEdge(), PopoverEdge::bottom);
}

TEST_F(PopoverFixture, DraggingDetachesOnlyWhenTheDelegateAllows)
{
    popover.setBehavior(Popover::Behavior::transient);
    popover.show(anchor->rect(), anchor, PopoverEdge::bottom);
    QWidget* frame = popover.popoverWindow();
    auto drag = [&] {
        QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseMove(frame, QPoint(60, 60));
        QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(60, 60));
    };
    drag();
    EXPECT_FALSE(popover.isDetached());

    recorder.detachable = true;
    drag();
    ASSERT_TRUE(popover.isDetached());
    // A detached popover is a window: outside clicks leave it open.
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    EXPECT_TRUE(popover.isShown());
}

TEST(PopoverPlacement, FlipsWhenTheScreenLacksRoomAndStaysOnTheScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize size(300, 200);
    struct Case {
        const char* name;
        QRect anchor;
        PopoverEdge preferred;
        PopoverEdge expected;
    };
    const Case cases[] = {
        {"room below", {400, 100, 100, 20}, PopoverEdge::bottom, PopoverEdge::bottom},
        {"bottom edge of the screen", {400, 700, 100, 20}, PopoverEdge::bottom, PopoverEdge::top},
        {"top edge of the screen", {400, 10, 100, 20}, PopoverEdge::top, PopoverEdge::bottom},
        {"right edge, trailing", {900, 300, 50, 20}, PopoverEdge::trailing, PopoverEdge::leading},
        {"left edge, leading", {20, 300, 50, 20}, PopoverEdge::leading, PopoverEdge::trailing},
        {"room on neither side keeps the preferred",
         {400, 150, 100, 500},
         PopoverEdge::bottom,
         PopoverEdge::bottom},
    };
    for (const Case& c : cases) {
        const Popover::Placement placement = Popover::place(c.anchor, size, c.preferred, screen);
        EXPECT_EQ(placement.edge, c.expected) << c.name;
        EXPECT_TRUE(screen.contains(placement.frame)) << c.name;
        EXPECT_EQ(placement.frame.size(), size) << c.name;
        if (placement.edge == PopoverEdge::bottom && c.anchor.height() < 100) {
            EXPECT_GT(placement.frame.top(), c.anchor.bottom()) << c.name;
        }
        if (placement.edge == PopoverEdge::top) {
            EXPECT_LT(placement.frame.bottom(), c.anchor.top()) << c.name;
        }
    }
    // Leading is on the right in a right-to-left layout.
    const Popover::Placement rtl =
        Popover::place({400, 300, 100, 20}, size, PopoverEdge::leading, screen, Qt::RightToLeft);
    EXPECT_GT(rtl.frame.left(), 500);
}

TEST_F(PopoverFixture, InsideTheWindowItStaysWithinItAndStillClosesOnOutsideClicks)
{
    Popover::setShowsInsideWindow(true);
    Popover inside;
    ViewController tall;
    tall.setPreferredContentSize({150, 250});
    inside.setContentViewController(&tall);
    inside.setAnimates(false);
    inside.setBehavior(Popover::Behavior::transient);
    // Below the lower button there is no room in a 300 point window: it flips.
    inside.show(elsewhere->rect(), elsewhere, PopoverEdge::bottom);
    ASSERT_TRUE(inside.isShown());
    EXPECT_FALSE(inside.popoverWindow()->isWindow());
    EXPECT_EQ(inside.popoverWindow()->parentWidget(), &window);
    EXPECT_TRUE(window.rect().contains(inside.popoverWindow()->geometry()));
    EXPECT_EQ(inside.shownEdge(), PopoverEdge::top);
    QTest::mouseClick(tall.view(), Qt::LeftButton);
    EXPECT_TRUE(inside.isShown());
    const QPoint outside(window.width() - 2, window.height() - 2);
    ASSERT_FALSE(inside.popoverWindow()->geometry().contains(outside));
    QTest::mouseClick(&window, Qt::LeftButton, {}, outside);
    EXPECT_FALSE(inside.isShown());
    Popover::setShowsInsideWindow(std::nullopt);
}
