#include "app/shell/DashboardSection.h"
#include "app/shell/FatalMethodNotImplemented.h"
#include "app/shell/PinToSuperview.h"

#include "platform/ui/ViewController.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Item = DashboardSection::Item;
using Width = Item::WidthSizingMode;
using Height = Item::HeightSizingMode;

Item cardOf(platform::ui::ViewController* controller, double height = 10)
{
    return Item{
        Item::ViewController{controller}, Width{Width::Fill{300, 600, 3}},
        Height{Height::ConditionalOnWidth{{{900, Height{Height::FractionOfContainer{0.3, 100, {}, 400}}},
                                           {0, Height{Height::Fixed{height}}}}}},
        false};
}

TEST(DashboardSectionEquality, ComparesModesByValueAndViewsByIdentity)
{
    platform::ui::ViewController first;
    platform::ui::ViewController second;
    EXPECT_EQ(cardOf(&first), cardOf(&first));
    EXPECT_NE(cardOf(&first), cardOf(&second));
    EXPECT_NE(cardOf(&first, 10), cardOf(&first, 11));

    Item full = cardOf(&first);
    full.isFullWidth = true;
    EXPECT_NE(full, cardOf(&first));

    // The same object as a view and as a controller's card are different kinds.
    QWidget view;
    EXPECT_NE((Item::Kind{Item::SimpleView{&view}}), (Item::Kind{Item::ViewController{&first}}));

    const Height withMin{Height::FractionOfContainer{1, 0, 50, {}}};
    const Height withoutMin{Height::FractionOfContainer{1, 0, {}, {}}};
    EXPECT_NE(withMin, withoutMin);
    EXPECT_NE((Width{Width::ConditionalFractions{{{0.5, 0, 900}}}}),
              (Width{Width::ConditionalFractions{{{0.5, 0, 900}, {1, 0, 0}}}}));
}

TEST(DashboardSectionEquality, NaNLengthsAreUnequal)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE((Width{Width::Fixed{nan}}), (Width{Width::Fixed{nan}}));
    EXPECT_NE((Item::FractionAndMinWidth{nan, 0, 0}), (Item::FractionAndMinWidth{nan, 0, 0}));
}

TEST(DashboardSectionEquality, HeadersByIdentity)
{
    platform::ui::ViewController controller;
    QLabel header;
    QLabel otherHeader;
    EXPECT_EQ((DashboardSection{{cardOf(&controller)}, nullptr}),
              (DashboardSection{{cardOf(&controller)}, nullptr}));
    EXPECT_NE((DashboardSection{{}, &header}), (DashboardSection{{}, nullptr}));
    EXPECT_NE((DashboardSection{{}, &header}), (DashboardSection{{}, &otherHeader}));
    EXPECT_EQ((DashboardSection{{}, &header}), (DashboardSection{{}, &header}));
    EXPECT_NE((DashboardSection{{cardOf(&controller)}, nullptr}), (DashboardSection{{}, nullptr}));
}

// A view whose size hint is known, for the axes not pinned at both ends.
class HintedView : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {30, 20}; }
};

struct PinCase {
    const char* name;
    PinnedEdges edges;
    QRect expected; // in a 200 × 100 superview, insets top 1, left 2, bottom 3, right 4
};

void PrintTo(const PinCase& c, std::ostream* os)
{
    *os << c.name;
}

class PinToSuperviewTest : public testing::TestWithParam<PinCase> {};

TEST_P(PinToSuperviewTest, PlacesTheViewByItsPinnedEdges)
{
    QWidget superview;
    superview.resize(200, 100);
    auto* view = new HintedView(&superview);
    view->move(7, 9);
    pinToSuperview(view, GetParam().edges, EdgeInsets{1, 2, 3, 4});
    superview.layout()->setGeometry(superview.rect());
    EXPECT_EQ(view->geometry(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, PinToSuperviewTest,
    testing::Values(PinCase{"all", PinnedEdges(15), QRect(2, 1, 194, 96)},
                    // 11: leading, trailing and bottom; the top is free.
                    PinCase{"allButTop", PinnedEdges(11), QRect(2, 77, 194, 20)},
                    PinCase{"leadingAndTop", PinnedEdge::Leading | PinnedEdge::Top, QRect(2, 1, 30, 20)},
                    PinCase{"trailingOnly", PinnedEdges(PinnedEdge::Trailing), QRect(166, 9, 30, 20)}),
    [](const testing::TestParamInfo<PinCase>& info) { return std::string(info.param.name); });

TEST(PinToSuperview, FollowsTheSuperviewAndRepins)
{
    QWidget superview;
    superview.resize(200, 100);
    auto* view = new HintedView(&superview);
    pinToSuperview(view, PinnedEdges(15), EdgeInsets{});
    superview.resize(300, 150);
    superview.layout()->setGeometry(superview.rect());
    EXPECT_EQ(view->geometry(), QRect(0, 0, 300, 150));

    // Pinning again replaces the earlier pins instead of adding a second entry.
    pinToSuperview(view, PinnedEdge::Leading | PinnedEdge::Top, EdgeInsets{5, 5, 0, 0});
    superview.layout()->setGeometry(superview.rect());
    EXPECT_EQ(view->geometry(), QRect(5, 5, 30, 20));
    EXPECT_EQ(superview.layout()->count(), 1);
}

TEST(PinToSuperview, WithoutSuperviewNothingHappens)
{
    HintedView view;
    view.setGeometry(3, 4, 50, 60);
    pinToSuperview(&view, PinnedEdges(15), EdgeInsets{1, 1, 1, 1});
    EXPECT_EQ(view.geometry(), QRect(3, 4, 50, 60));
    EXPECT_EQ(view.layout(), nullptr);
    pinToSuperview(nullptr, PinnedEdges(15), EdgeInsets{});
}

TEST(PinToSuperview, NonFiniteInsetsNeverReachGeometry)
{
    QWidget superview;
    superview.resize(200, 100);
    auto* view = new HintedView(&superview);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    pinToSuperview(view, PinnedEdges(15), EdgeInsets{nan, INFINITY, -INFINITY, nan});
    superview.layout()->setGeometry(superview.rect());
    EXPECT_EQ(view->geometry(), QRect(0, 0, 200, 100));
}

TEST(FatalMethodNotImplementedDeathTest, StopsNamingPathAndMethod)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(fatalMethodNotImplemented(QStringLiteral("app/shell/StackedDashboardItemView.cpp"),
                                           QStringLiteral("init(coder:)")),
                 "Method app/shell/StackedDashboardItemView.cpp:init\\(coder:\\) not implemented");
}

} // namespace
