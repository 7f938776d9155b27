#include "app/shell/ContainerController.h"
#include "app/shell/TrivialCollectionViewItem.h"

#include <QLayout>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::ui::ViewController;

TEST(TrivialCollectionViewItem, SwapsItsViewAndGivesItBack)
{
    QWidget first;
    QWidget second;
    QPointer<QWidget> firstGuard(&first);
    {
        TrivialCollectionViewItem cell;
        cell.view()->resize(200, 80);
        cell.setRepresentedObject(&first);
        cell.view()->layout()->setGeometry(cell.view()->rect());
        EXPECT_EQ(first.parentWidget(), cell.view());
        EXPECT_EQ(first.geometry(), QRect(0, 0, 200, 80));

        cell.setRepresentedObject(&second);
        EXPECT_EQ(first.parentWidget(), nullptr);
        EXPECT_EQ(second.parentWidget(), cell.view());
        EXPECT_EQ(cell.representedObject(), &second);
    }
    // The cell went away; the views it showed did not.
    EXPECT_TRUE(firstGuard);
    EXPECT_EQ(second.parentWidget(), nullptr);
}

TEST(ContainerController, SwapsTheChildAndNeverDeletesItsView)
{
    ViewController first;
    ViewController second;
    ViewController stray;
    QPointer<QWidget> firstView(first.view());
    {
        ContainerController container;
        container.setViewController(&first);
        EXPECT_EQ(first.view()->parentWidget(), container.view());
        EXPECT_EQ(first.parentViewController(), &container);

        // The same child again: nothing moves.
        container.setViewController(&first);
        EXPECT_EQ(container.childViewControllers().size(), 1);

        // Every child goes, also one added by someone else.
        container.addChildViewController(&stray);
        container.setViewController(&second);
        EXPECT_EQ(first.view()->parentWidget(), nullptr);
        EXPECT_EQ(first.parentViewController(), nullptr);
        EXPECT_EQ(stray.parentViewController(), nullptr);
        EXPECT_EQ(container.childViewControllers(), QList<ViewController*>{&second});

        container.setViewController(nullptr);
        EXPECT_EQ(second.view()->parentWidget(), nullptr);
        EXPECT_TRUE(container.childViewControllers().isEmpty());

        container.setViewController(&second);
    }
    EXPECT_TRUE(firstView);
    EXPECT_EQ(second.view()->parentWidget(), nullptr);
    EXPECT_EQ(second.parentViewController(), nullptr);
}

TEST(ContainerController, OffersItsTitleAndAccessoryViews)
{
    ContainerController container;
    QWidget title;
    QWidget accessory;
    EXPECT_EQ(container.titleView(), nullptr);
    container.setTitleView(&title);
    container.setAccessoryView(&accessory);
    const DashboardElement& element = container;
    EXPECT_EQ(element.titleView(), &title);
    EXPECT_EQ(element.accessoryView(), &accessory);
}

} // namespace
