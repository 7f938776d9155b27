#include "app/shell/DashboardViewController.h"
#include "app/shell/DashboardViewFlowLayout.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Item = DashboardSection::Item;
using Width = Item::WidthSizingMode;
using Height = Item::HeightSizingMode;
using platform::ui::ViewController;

class Header : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {50, 30}; }
};

// Lays the dashboard out as a shown window would.
void settle(DashboardViewController& dashboard, QSize size)
{
    dashboard.view()->resize(size);
    dashboard.view()->show();
    QApplication::processEvents();
    dashboard.flowLayout()->activate();
    dashboard.scrollArea()->widget()->layout()->setGeometry(dashboard.scrollArea()->widget()->rect());
}

TEST(DashboardViewController, FullWidthFillCardTakesTheViewportLessTheHeader)
{
    DashboardViewController dashboard(8, 6, 4);
    Header header;
    QWidget content;
    const Item full{Item::SimpleView{&content}, Width{Width::Fill{1, std::numeric_limits<double>::max(), 1}},
                    Height{Height::FractionOfContainer{1, 0, {}, {}}}, true};
    dashboard.setSections({DashboardSection{{full}, &header}});
    settle(dashboard, QSize(640, 400));

    const QSize viewport = dashboard.scrollArea()->viewport()->size();
    EXPECT_EQ(dashboard.flowLayout()->sectionInset(), 0);
    EXPECT_EQ(header.geometry(), QRect(0, 0, viewport.width(), 30));
    EXPECT_EQ(content.size(), QSize(viewport.width(), viewport.height() - 30));
}

// A header whose fitting height changes, as the window's header does when its
// rows wrap.
class GrowingHeader : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {50, fitting}; }
    int fitting = 30;
};

TEST(DashboardViewController, AHeaderThatChangesItsSizeRemeasuresTheCards)
{
    DashboardViewController dashboard(0, 0, 0);
    GrowingHeader header;
    QWidget content;
    const Item card{Item::SimpleView{&content}, Width{Width::Fixed{100}},
                    Height{Height::FractionOfContainer{1, 0, {}, {}}}, true};
    dashboard.setSections({DashboardSection{{card}, &header}});
    settle(dashboard, QSize(400, 300));
    const int viewport = dashboard.scrollArea()->viewport()->height();
    EXPECT_EQ(content.parentWidget()->geometry(), QRect(0, 30, 100, viewport - 30));

    header.fitting = 70;
    header.updateGeometry();
    QApplication::processEvents();
    EXPECT_EQ(header.height(), 70);
    EXPECT_EQ(content.parentWidget()->geometry(), QRect(0, 70, 100, viewport - 70));
    dashboard.setSections({});
}

TEST(DashboardViewController, APageWidgetSurvivesTwoReloads)
{
    ViewController page;
    page.setTitle(QStringLiteral("Apps"));
    QPointer<QWidget> pageView(page.view());
    QLabel header(QStringLiteral("Today"));
    QPointer<QWidget> headerGuard(&header);
    QWidget simple;
    const Item card{Item::ViewController{&page}, Width{Width::Fixed{200}}, Height{Height::Fixed{100}}, false};
    const Item cell{Item::SimpleView{&simple}, Width{Width::Fixed{100}}, Height{Height::Fixed{100}}, false};
    {
        DashboardViewController dashboard(8, 6, 4);
        for (int reload = 0; reload < 2; ++reload) {
            dashboard.setSections({DashboardSection{{card, cell}, &header}});
            settle(dashboard, QSize(600, 400));
            ASSERT_TRUE(pageView);
            EXPECT_NE(page.parentViewController(), nullptr);
            EXPECT_EQ(dashboard.flowLayout()->sectionInset(), 8);
        }
        dashboard.setSections({});
        EXPECT_EQ(page.parentViewController(), nullptr);
        EXPECT_EQ(header.parentWidget(), nullptr);
        dashboard.setSections({DashboardSection{{card, cell}, &header}});
    }
    ASSERT_TRUE(pageView);
    ASSERT_TRUE(headerGuard);
    EXPECT_EQ(pageView->parentWidget(), nullptr);
    EXPECT_EQ(simple.parentWidget(), nullptr);
    EXPECT_EQ(header.parentWidget(), nullptr);
}

TEST(DashboardViewController, ScaleIsInjectableAndOneWithoutAWindow)
{
    DashboardViewController dashboard(0, 0, 0);
    QWidget content;
    // 601 ÷ 2 = 300.5 beats a minimum of 300 only on a 2× grid.
    const Item half{Item::SimpleView{&content}, Width{Width::Fill{300, 1000, 2}}, Height{Height::Fixed{10}},
                    false};
    dashboard.setSections({DashboardSection{{half}, nullptr}});
    dashboard.flowLayout()->setGeometry(QRect(0, 0, 601, 10));
    EXPECT_EQ(content.parentWidget()->width(), 601); // the cell
    dashboard.setScaleProvider([] { return 2.0; });
    dashboard.flowLayout()->setGeometry(QRect(0, 0, 601, 10));
    EXPECT_EQ(content.parentWidget()->width(), 300);
}

} // namespace
