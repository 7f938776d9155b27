// The chart model: stacked sums, labels, colour cycling, copies of data sets and
// what a highlight names.

#include "platform/charts/BarData.h"
#include "platform/charts/PieData.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

using namespace platform::charts;

namespace {

// A set that carries one image per stack position, as the application charts use.
class ImageBarDataSet : public BarDataSet {
public:
    using BarDataSet::BarDataSet;
    std::vector<QImage> images;
    std::shared_ptr<BarDataSet> clone() const override { return std::make_shared<ImageBarDataSet>(*this); }
};

} // namespace

TEST(ChartModel, StackedBarSumsItsFiniteParts)
{
    BarEntry bar(3, std::vector<double>{2, NAN, -1, INFINITY, 4});
    EXPECT_TRUE(bar.isStacked());
    EXPECT_EQ(bar.y(), 5);
    EXPECT_EQ(bar.positiveSum(), 6);
    EXPECT_EQ(bar.negativeSum(), -1);

    bar.setY(-2);
    EXPECT_FALSE(bar.isStacked());
    EXPECT_TRUE(bar.yValues().empty());
    EXPECT_EQ(bar.negativeSum(), -2);
    EXPECT_EQ(bar.positiveSum(), 0);

    BarEntry notANumber(0, NAN);
    EXPECT_EQ(notANumber.positiveSum(), 0);
    EXPECT_EQ(notANumber.negativeSum(), 0);
}

TEST(ChartModel, DataSetLabelColoursAndCopies)
{
    BarDataSet unlabelled;
    EXPECT_FALSE(unlabelled.label().has_value());
    BarDataSet empty({}, QString());
    ASSERT_TRUE(empty.label().has_value());
    EXPECT_TRUE(empty.label()->isEmpty());

    empty.setColors({Qt::red, Qt::green});
    EXPECT_EQ(empty.color(0), QColor(Qt::red));
    EXPECT_EQ(empty.color(3), QColor(Qt::green));
    empty.setColors({});
    EXPECT_EQ(empty.colors().size(), 1) << "a set always has a colour to draw with";

    auto entry = std::make_shared<BarEntry>(0, std::vector<double>{1, 2});
    ImageBarDataSet original({entry}, std::nullopt);
    original.images = {QImage(2, 2, QImage::Format_ARGB32)};
    original.setStackLabels({"A", "B"});
    original.setDrawStackTotalOnly(true);
    const std::shared_ptr<BarDataSet> copy = original.clone();
    auto* typed = dynamic_cast<ImageBarDataSet*>(copy.get());
    ASSERT_NE(typed, nullptr) << "a subclass's copy keeps its class";
    EXPECT_EQ(typed->images.size(), 1u);
    EXPECT_EQ(copy->stackLabels(), QStringList({"A", "B"}));
    EXPECT_TRUE(copy->drawStackTotalOnly());
    EXPECT_FALSE(copy->label().has_value());
    EXPECT_EQ(copy->entries().front(), entry) << "the copy shares the entries";
}

TEST(ChartModel, BarDataSettersReachEverySet)
{
    auto a = std::make_shared<BarDataSet>();
    auto b = std::make_shared<BarDataSet>();
    BarData data({a, nullptr, b});
    EXPECT_EQ(data.dataSetCount(), 2u) << "null sets are dropped";
    data.setDrawValues(false);
    data.setValueTextColor(Qt::red);
    for (const auto& set : {a, b}) {
        EXPECT_FALSE(set->drawValues());
        EXPECT_EQ(set->valueTextColor(), QColor(Qt::red));
    }
    data.setBarWidth(NAN);
    EXPECT_EQ(data.barWidth(), 0.85);
    data.setBarWidth(3);
    EXPECT_EQ(data.barWidth(), 1);
}

TEST(ChartModel, HighlightsNameTheirEntries)
{
    auto first = std::make_shared<BarEntry>(0, 1);
    auto second = std::make_shared<BarEntry>(1, 2);
    BarData bars({std::make_shared<BarDataSet>(std::vector{first, second})});
    auto slice0 = std::make_shared<PieEntry>(3, QString("Mail"));
    auto slice1 = std::make_shared<PieEntry>(4);
    PieData pie(std::make_shared<PieDataSet>(std::vector{slice0, slice1}));

    struct Case {
        const ChartData* data;
        Highlight highlight;
        std::shared_ptr<Entry> expected;
    };
    const Case cases[] = {
        {&bars, {1, 2, 0, {}}, second},   {&bars, {0, 1, 0, 1}, first},     {&bars, {5, 0, 0, {}}, nullptr},
        {&bars, {0, 0, 1, {}}, nullptr},  {&bars, {0, 0, -1, {}}, nullptr}, {&pie, {1, 4, 0, {}}, slice1},
        {&pie, {0.7, 0, 0, {}}, slice0},  {&pie, {2, 0, 0, {}}, nullptr},   {&pie, {-1, 0, 0, {}}, nullptr},
        {&pie, {NAN, 0, 0, {}}, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.data->entryAt(c.highlight), c.expected)
            << "x " << c.highlight.x << " set " << c.highlight.dataSetIndex;
    }
}

TEST(ChartModel, PieTotalCountsWhatThePieDraws)
{
    auto set = std::make_shared<PieDataSet>();
    for (double value : {3.0, -2.0, double(NAN), double(INFINITY), 0.0, 1.5})
        set->addEntry(std::make_shared<PieEntry>(value));
    EXPECT_EQ(PieData(set).total(), 4.5);
    EXPECT_EQ(PieData().total(), 0);
}
