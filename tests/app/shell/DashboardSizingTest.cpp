#include "app/shell/DashboardSizing.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Item = DashboardSection::Item;
using Width = Item::WidthSizingMode;
using Height = Item::HeightSizingMode;

constexpr double greatest = std::numeric_limits<double>::max();
const double nan = std::numeric_limits<double>::quiet_NaN();

Item card(Width width, Height height)
{
    return Item{Item::SimpleView{}, std::move(width), std::move(height), false};
}

Height fraction(double f, double plus, std::optional<double> min = {}, std::optional<double> max = {})
{
    return Height{Height::FractionOfContainer{f, plus, min, max}};
}

Height fixedHeight(double h)
{
    return Height{Height::Fixed{h}};
}

Width fixedWidth(double w)
{
    return Width{Width::Fixed{w}};
}

struct SizeCase {
    const char* name;
    Item item;
    double availW;
    double availH;
    double spacing;
    double scale;
    QSize expected;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SizeForItem : public testing::TestWithParam<SizeCase> {};

TEST_P(SizeForItem, GivesTheCardSize)
{
    const SizeCase& c = GetParam();
    EXPECT_EQ(sizeForItem(c.item, c.availW, c.availH, c.spacing, c.scale), c.expected);
}

const Height conditionalHeight{
    Height::ConditionalOnWidth{{{900, fraction(0.3, 100)}, {0, fixedHeight(260)}}}};

INSTANTIATE_TEST_SUITE_P(
    Cases, SizeForItem,
    testing::Values(
        // Three per row at scale 2 come to 326.5 on the pixel grid, 326 as a whole.
        SizeCase{"fillOnPixelGrid",
                 card(Width{Width::Fill{300, greatest, 5}}, fixedHeight(10)),
                 1000,
                 0,
                 10,
                 2,
                 {326, 10}},
        // A share equal to minWidth is not enough: one card fewer per row.
        SizeCase{"fillNeedsMoreThanMinWidth",
                 card(Width{Width::Fill{300, greatest, 2}}, fixedHeight(10)),
                 600,
                 0,
                 0,
                 1,
                 {600, 10}},
        SizeCase{"fillCappedByMaxWidth",
                 card(Width{Width::Fill{300, 450, 2}}, fixedHeight(10)),
                 600,
                 0,
                 0,
                 1,
                 {450, 10}},
        SizeCase{"fillNarrowerThanMinWidth",
                 card(Width{Width::Fill{300, greatest, 4}}, fixedHeight(10)),
                 250,
                 0,
                 10,
                 1,
                 {250, 10}},
        SizeCase{"fillAtMostMaxItems",
                 card(Width{Width::Fill{100, greatest, 2}}, fixedHeight(10)),
                 1000,
                 0,
                 0,
                 1,
                 {500, 10}},
        // Orderly outcomes where the layouts never go: no minimum or an
        // immeasurable count take maxItems.
        SizeCase{"fillWithoutMinWidth",
                 card(Width{Width::Fill{0, greatest, 4}}, fixedHeight(10)),
                 400,
                 0,
                 0,
                 1,
                 {100, 10}},
        SizeCase{"fillCountBeyondInt",
                 card(Width{Width::Fill{1e-300, greatest, 3}}, fixedHeight(10)),
                 300,
                 0,
                 0,
                 1,
                 {100, 10}},
        SizeCase{"fillZeroMaxItems",
                 card(Width{Width::Fill{100, greatest, 0}}, fixedHeight(10)),
                 300,
                 0,
                 0,
                 1,
                 {300, 10}},
        SizeCase{"fractionAtBreakpoint",
                 card(Width{Width::ConditionalFractions{{{0.5, 0, 900}, {1, 0, 0}}}}, fixedHeight(10)),
                 900,
                 0,
                 0,
                 1,
                 {450, 10}},
        SizeCase{"fractionBelowBreakpoint",
                 card(Width{Width::ConditionalFractions{{{0.5, 0, 900}, {1, 0, 0}}}}, fixedHeight(10)),
                 899,
                 0,
                 0,
                 1,
                 {899, 10}},
        SizeCase{"fractionNoneQualifiesTakesLast",
                 card(Width{Width::ConditionalFractions{{{0.5, 0, 900}, {0.25, -10, 800}}}}, fixedHeight(10)),
                 400,
                 0,
                 0,
                 1,
                 {90, 10}},
        SizeCase{"fractionPlusConstantOnPixelGrid",
                 card(Width{Width::ConditionalFractions{{{0.5, -150, 0}}}}, fixedHeight(10)),
                 1001,
                 0,
                 0,
                 2,
                 {350, 10}},
        SizeCase{"heightOfContainer", card(fixedWidth(10), fraction(0.3, 100)), 10, 500, 0, 1, {10, 250}},
        SizeCase{
            "heightCappedByMax", card(fixedWidth(10), fraction(1, 0, {}, 400)), 10, 450, 0, 1, {10, 400}},
        SizeCase{"heightRaisedToMin", card(fixedWidth(10), fraction(1, -600, 100)), 10, 450, 0, 1, {10, 100}},
        SizeCase{"negativeHeightWithoutMin", card(fixedWidth(10), fraction(1, -600)), 10, 450, 0, 1, {10, 0}},
        SizeCase{"maxWinsOverMin", card(fixedWidth(10), fraction(1, 0, 50, 40)), 10, 450, 0, 1, {10, 40}},
        SizeCase{"nanHeightTakesMin", card(fixedWidth(10), fraction(nan, 0, 70)), 10, 450, 0, 1, {10, 70}},
        SizeCase{
            "conditionalHeightWide", card(fixedWidth(10), conditionalHeight), 900, 1000, 0, 1, {10, 400}},
        SizeCase{"conditionalHeightNarrowTakesLast",
                 card(fixedWidth(10), conditionalHeight),
                 899,
                 1000,
                 0,
                 1,
                 {10, 260}},
        SizeCase{"nestedConditions",
                 card(fixedWidth(10), Height{Height::ConditionalOnWidth{
                                          {{500, Height{Height::ConditionalOnWidth{
                                                     {{800, fixedHeight(1)}, {600, fixedHeight(2)}}}}},
                                           {0, fixedHeight(3)}}}}),
                 700,
                 0,
                 0,
                 1,
                 {10, 2}},
        // The share 300.5 is on a 2x grid and beats minWidth; scale 1 (no window)
        // makes it 300, which does not, so one card takes the row.
        SizeCase{"halfPixelShareAtScaleTwo",
                 card(Width{Width::Fill{300, greatest, 2}}, fixedHeight(10)),
                 601,
                 0,
                 0,
                 2,
                 {300, 10}},
        SizeCase{"wholePixelShareAtScaleOne",
                 card(Width{Width::Fill{300, greatest, 2}}, fixedHeight(10)),
                 601,
                 0,
                 0,
                 1,
                 {601, 10}},
        SizeCase{
            "invalidScaleCountsAsOne", card(fixedWidth(10), fraction(0.5, 0)), 10, 101, 0, nan, {10, 50}},
        SizeCase{
            "nanAndInfiniteEndAsZero", card(fixedWidth(nan), fixedHeight(INFINITY)), 10, 10, 0, 1, {0, 0}},
        SizeCase{"negativeEndsAsZero", card(fixedWidth(-5), fixedHeight(-1)), 10, 10, 0, 1, {0, 0}}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(SectionInset, FullWidthFirstCardRemovesTheInset)
{
    Item full = card(fixedWidth(1), fixedHeight(1));
    full.isFullWidth = true;
    const Item plain = card(fixedWidth(1), fixedHeight(1));
    EXPECT_EQ(sectionInset({}, 8), 8);
    EXPECT_EQ(sectionInset({DashboardSection{}}, 8), 8);
    EXPECT_EQ(sectionInset({DashboardSection{{full, plain}, nullptr}}, 8), 0);
    EXPECT_EQ(sectionInset({DashboardSection{{plain, full}, nullptr}}, 8), 8);
    EXPECT_EQ(sectionInset({DashboardSection{}, DashboardSection{{full}, nullptr}}, 8), 8);
}

TEST(HeaderSize, FloorsAndNeverGoesNegative)
{
    EXPECT_EQ(headerSize(QSizeF(120.7, 33.4)), QSize(120, 33));
    EXPECT_EQ(headerSize(QSizeF(-1, nan)), QSize(0, 0));
    EXPECT_EQ(headerSize(DashboardSection{}), QSize(0, 0));

    QLabel header(QStringLiteral("Header"));
    header.setFixedSize(140, 22);
    EXPECT_EQ(headerSize(DashboardSection{{}, &header}), QSize(140, 22));
}

using DashboardSizingDeathTest = testing::Test;

TEST(DashboardSizingDeathTest, EmptyConditionalListsStop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(sizeForItem(card(Width{Width::ConditionalFractions{}}, fixedHeight(1)), 100, 100, 0, 1),
                 "DashboardViewController: no width fractions specified");
    EXPECT_DEATH(sizeForItem(card(fixedWidth(1), Height{Height::ConditionalOnWidth{}}), 100, 100, 0, 1),
                 "no height modes specified");
    // Also when the empty list is nested in a qualifying entry.
    EXPECT_DEATH(sizeForItem(card(fixedWidth(1), Height{Height::ConditionalOnWidth{
                                                     {{0, Height{Height::ConditionalOnWidth{}}}}}}),
                             100, 100, 0, 1),
                 "no height modes specified");
}

} // namespace
