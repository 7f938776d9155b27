#include "platform/ui/SplitView.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/SplitViewItem.h"

#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QSplitterHandle>
#include <QTest>

using namespace platform::ui;

namespace {

// Sidebar, main content and right sidebar, as the main window has them.
class ThreePanes : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidebar = new SplitViewItem(&sidebarController);
        sidebar->setMinimumThickness(120);
        main = new SplitViewItem(&mainController);
        main->setMinimumThickness(400);
        right = new SplitViewItem(&rightController);
        split.addSplitViewItem(sidebar);
        split.addSplitViewItem(main);
        split.addSplitViewItem(right);
        split.splitView()->setAutosaveName("MainSplit");
        split.view()->resize(1000, 600);
        split.view()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(split.view()));
        split.splitView()->setSizes({200, 600, 200});
        start = split.splitView()->sizes();
    }

    void drag(int divider, int dx)
    {
        QSplitterHandle* handle = split.splitView()->handle(divider + 1);
        const QPoint start = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        QTest::mouseMove(handle, start + QPoint(dx, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(dx, 0));
    }

    ViewController sidebarController, mainController, rightController;
    SplitViewController split;
    SplitViewItem* sidebar = nullptr;
    SplitViewItem* main = nullptr;
    SplitViewItem* right = nullptr;
    // The thicknesses after set-up (the dividers take their share of the 1000 points).
    QList<int> start;
};

} // namespace

TEST_F(ThreePanes, APaneCollapsedByCodeStaysCollapsedWhenSizesAreRestored)
{
    split.splitView()->saveSizes();
    right->setCollapsed(true);
    EXPECT_TRUE(right->isCollapsed());
    EXPECT_TRUE(rightController.view()->isHidden());

    ASSERT_TRUE(split.splitView()->restoreSizes());
    EXPECT_TRUE(right->isCollapsed());
    EXPECT_TRUE(rightController.view()->isHidden());
    EXPECT_EQ(split.splitView()->sizes().at(0), start.at(0));

    // Expanding brings back the saved thickness.
    right->setCollapsed(false);
    EXPECT_FALSE(rightController.view()->isHidden());
    EXPECT_EQ(split.splitView()->sizes().at(2), start.at(2));

    // An expanded pane stays expanded although it was collapsed when the sizes were saved.
    right->setCollapsed(true);
    split.splitView()->saveSizes();
    right->setCollapsed(false);
    ASSERT_TRUE(split.splitView()->restoreSizes());
    EXPECT_FALSE(right->isCollapsed());
    EXPECT_FALSE(rightController.view()->isHidden());
}

TEST_F(ThreePanes, AnUndraggableDividerDoesNotMoveAndADraggableOneKeepsMinimums)
{
    split.splitView()->setDividerDraggable(1, false);
    const QList<int> before = split.splitView()->sizes();
    drag(1, -150);
    EXPECT_EQ(split.splitView()->sizes(), before);

    drag(0, 80);
    EXPECT_EQ(split.splitView()->sizes().at(0), start.at(0) + 80);
    // Not below the sidebar's minimum, nor the main content's.
    drag(0, -400);
    EXPECT_EQ(split.splitView()->sizes().at(0), 120);
    EXPECT_FALSE(sidebar->isCollapsed());
    drag(0, 900);
    EXPECT_EQ(split.splitView()->sizes().at(1), 400);

    // The user's moves were saved.
    const auto stored =
        platform::UserDefaults::standard()->arrayValue(SplitView::sizesDefaultsKey("MainSplit"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at(1).toLongLong(), 400);
}

TEST_F(ThreePanes, AUserCollapsiblePaneCollapsesWhenDraggedToTheEdge)
{
    right->setCanCollapse(true);
    drag(1, 300);
    EXPECT_TRUE(right->isCollapsed());
    EXPECT_EQ(split.splitView()->sizes().at(2), 0);
}

TEST_F(ThreePanes, BadSavedSizesAndThicknessOverride)
{
    auto defaults = platform::UserDefaults::standard();
    const QString key = SplitView::sizesDefaultsKey("MainSplit");
    const QList<QVariantList> bad = {
        {qint64(200), qint64(600)},                    // another number of panes
        {qint64(200), QStringLiteral("x"), qint64(1)}, // not a number
        {qint64(-5), qint64(600), qint64(200)},        // negative
    };
    for (const QVariantList& stored : bad) {
        defaults->set(key, stored);
        EXPECT_FALSE(split.splitView()->restoreSizes());
    }
    EXPECT_EQ(split.splitView()->sizes(), start);

    split.splitView()->setOverrideDividerThickness(1);
    EXPECT_EQ(split.splitView()->dividerThickness(), 1);
    split.splitView()->setOverrideDividerThickness(std::nullopt);
    EXPECT_NE(split.splitView()->dividerThickness(), 1);
}

TEST(SplitView, APaneCollapsedBeforeItWasLaidOutExpandsToItsSizeHint)
{
    ViewController leftController, settingsController;
    auto* layout = new QHBoxLayout(settingsController.view());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* field = new QWidget;
    field->setMinimumWidth(260); // what the settings ask for
    layout->addWidget(field);
    SplitViewController split;
    split.addSplitViewItem(new SplitViewItem(&leftController));
    auto* settings = new SplitViewItem(&settingsController);
    split.addSplitViewItem(settings);
    settings->setCollapsed(true);
    split.view()->resize(1000, 600);
    split.view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(split.view()));

    settings->setCollapsed(false);
    EXPECT_EQ(split.splitView()->sizes().at(1), 260);
}
