#include "app/shell/FlippedView.h"
#include "app/shell/TopLayoutGuideAlignedView.h"
#include "app/shell/VerticallyScrollingContainerController.h"
#include "components/ui/SolidBackgroundView.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using platform::ui::ViewController;

// A settings pane of a given natural height.
class Pane : public ViewController {
public:
    explicit Pane(int height) : m_height(height) {}

protected:
    QWidget* loadView() override
    {
        auto* view = new QWidget;
        auto* layout = new QVBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* content = new QWidget;
        content->setMinimumHeight(m_height);
        layout->addWidget(content);
        return view;
    }

private:
    int m_height;
};

class VerticallyScrollingContainer : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 400);
        window.addToolBar(QStringLiteral("Main"))->addAction(QStringLiteral("Add"));
        window.setCentralWidget(container.view());
        window.show();
        QApplication::processEvents();
    }
    void settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    QRect viewport() { return container.scrollView()->viewport()->rect(); }

    VerticallyScrollingContainerController container;
    QMainWindow window;
};

TEST_F(VerticallyScrollingContainer, ShortChildFillsTheAreaFromTheTop)
{
    Pane pane(50);
    container.setViewController(&pane);
    settle();
    EXPECT_EQ(pane.parentViewController(), &container);
    EXPECT_EQ(pane.view()->parentWidget(), container.flippedView());
    EXPECT_EQ(container.flippedView()->geometry(), viewport()) << "at least as tall as the visible area";
    EXPECT_EQ(pane.view()->geometry(), QRect(QPoint(0, 0), viewport().size()));
    EXPECT_EQ(container.scrollView()->verticalScrollBar()->maximum(), 0);
}

TEST_F(VerticallyScrollingContainer, TallChildScrollsVerticallyAndFollowsTheWidth)
{
    Pane pane(1500);
    container.setViewController(&pane);
    settle();
    QScrollBar* bar = container.scrollView()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(container.flippedView()->height(), 1500);
    EXPECT_EQ(container.flippedView()->width(), viewport().width());
    EXPECT_EQ(container.scrollView()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(container.flippedView()->y(), 0) << "starts at the top";

    window.resize(220, 400);
    settle();
    EXPECT_EQ(container.flippedView()->width(), viewport().width());
    EXPECT_EQ(container.scrollView()->horizontalScrollBar()->maximum(), 0);
}

TEST_F(VerticallyScrollingContainer, SwapsKeepTheContainerAndItsChildrenApart)
{
    Pane first(50);
    Pane second(80);
    ViewController stray;
    QPointer<QWidget> firstView(first.view());
    container.setViewController(&first);
    container.setViewController(&first); // the same one: nothing moves
    EXPECT_EQ(first.view()->parentWidget(), container.flippedView());
    EXPECT_EQ(container.childViewControllers().size(), 1);

    container.addChildViewController(&stray);
    container.setViewController(&second);
    EXPECT_EQ(first.view()->parentWidget(), nullptr);
    EXPECT_EQ(first.parentViewController(), nullptr);
    EXPECT_EQ(stray.parentViewController(), nullptr) << "every child goes, not only the shown one";
    EXPECT_EQ(second.parentViewController(), &container);

    container.setViewController(nullptr);
    settle();
    EXPECT_EQ(second.view()->parentWidget(), nullptr);
    EXPECT_TRUE(container.childViewControllers().isEmpty());
    EXPECT_EQ(container.scrollView()->widget(), container.flippedView()) << "the document stays, empty";
    EXPECT_GE(container.flippedView()->height(), viewport().height());
    EXPECT_TRUE(firstView);
}

TEST_F(VerticallyScrollingContainer, ChildViewOutlivesTheContainer)
{
    Pane pane(50);
    QPointer<QWidget> paneView(pane.view());
    {
        VerticallyScrollingContainerController inner;
        inner.setViewController(&pane);
    }
    ASSERT_TRUE(paneView);
    EXPECT_EQ(paneView->parentWidget(), nullptr);
    EXPECT_EQ(pane.parentViewController(), nullptr);
}

TEST_F(VerticallyScrollingContainer, SeparatorLiesJustBelowTheToolbar)
{
    ZelmorUI::SolidBackgroundView* line = container.topSeparatorView();
    ASSERT_NE(line, nullptr);
    const int guide = window.centralWidget()->mapTo(&window, QPoint(0, 0)).y();
    EXPECT_EQ(line->mapTo(&window, QPoint(0, 0)).y(), guide);
    EXPECT_EQ(line->width(), container.view()->width());
    EXPECT_EQ(line->height(), 1);
    EXPECT_TRUE(container.topLayoutGuideAlignedView()->testAttribute(Qt::WA_TransparentForMouseEvents));

    VerticallyScrollingContainerController plain(nullptr, false);
    EXPECT_EQ(plain.topSeparatorView(), nullptr);
    EXPECT_EQ(plain.topLayoutGuideAlignedView(), nullptr);
}

} // namespace
