#include "components/legacy/MainAppPreferences.h"
#include "components/ui/Appearance.h"
#include "components/ui/ColorExtensions.h"
#include "components/ui/DateComponentGroupingMode.h"
#include "components/ui/ProductivityScore.h"
#include "components/ui/ProjectColors.h"
#include "components/ui/TimeGroupingMode.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

using namespace ZelmorUI;

namespace {

class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

TEST(ProductivityScoreTest, TextsAndColours)
{
    LocaleScope scope(usEnglish);
    const QColor grey = colorForProductivityScore(0);
    struct Case {
        double score;
        const char* text;
    } const cases[] = {
        {-1, "\u2212100 %"}, {-0.25, "\u221225 %"}, {0, "0 %"},   {0.5, "50 %"},
        {1, "100 %"},        {-0.004, "0 %"},       {2, "100 %"}, {-7, "\u2212100 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(format(c.score), QString::fromUtf8(c.text));
    }
    EXPECT_TRUE(format(std::nan("")).isEmpty());

    // Red below zero, green above, grey at zero and for NaN; clamped beyond ±1.
    const QColor red = colorForProductivityScore(-1);
    const QColor green = colorForProductivityScore(1);
    EXPECT_GT(red.red(), red.green());
    EXPECT_GT(green.green(), green.red());
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(colorForProductivityScore(std::nan("")), grey);
    EXPECT_EQ(colorForProductivityScore(5), green);
    EXPECT_EQ(colorForProductivityScore(-5), red);
    const QColor half = colorForProductivityScore(0.5);
    EXPECT_GT(half.green(), grey.green());
    EXPECT_LT(half.green(), green.green());
}

TEST(ProductivityScoreTest, LocaleDigits)
{
    LocaleScope scope(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(format(0.5), QStringLiteral("\u0665\u0660 %"));
}

TEST(ProductivityScoreTest, ScoreOfMixedTime)
{
    // One hour at 1, one hour at -0.5, one hour unassigned, half an hour in a project
    // without score; a NaN and a negative span are skipped; 3 counts as 1.
    ProductivityScoreSum sum;
    sum.add(3600, 1.0);
    sum.add(3600, -0.5);
    sum.add(3600, std::nullopt);
    sum.add(1800, std::nan(""));
    sum.add(std::nan(""), 1.0);
    sum.add(-100, 1.0);
    EXPECT_DOUBLE_EQ(*sum.score(), (3600 - 1800) / 12600.0);
    ProductivityScoreSum clamped;
    clamped.add(10, 3.0);
    EXPECT_DOUBLE_EQ(*clamped.score(), 1.0);
    clamped.add(sum);
    EXPECT_DOUBLE_EQ(clamped.seconds(), 12610);
    EXPECT_FALSE(ProductivityScoreSum().score());
    ProductivityScoreSum onlyUnassigned;
    onlyUnassigned.add(60, std::nullopt);
    EXPECT_DOUBLE_EQ(*onlyUnassigned.score(), 0.0);
}

TEST(ColorExtensionsTest, DarkenDesaturateAndRanges)
{
    const QColor base = QColor::fromHsvF(0.5, 0.8, 0.9);
    EXPECT_NEAR(darkened(base, 0.9).valueF(), 0.81, 0.01);
    EXPECT_NEAR(darkened(base, 0.9).hsvHueF(), 0.5, 0.01);
    EXPECT_NEAR(desaturated(base, 0.8).hsvSaturationF(), 0.64, 0.01);
    EXPECT_NEAR(desaturated(base, 0.8).valueF(), 0.9, 0.01);
    EXPECT_EQ(darkened(base, std::nan("")), base.toRgb());

    const std::vector<QColor> range = makeRangeOfSimilarColors(base, 0.1);
    ASSERT_GE(range.size(), 2u);
    EXPECT_EQ(range.front(), base);
    for (std::size_t i = 1; i < range.size(); ++i) {
        EXPECT_LT(range[i].valueF(), range[i - 1].valueF());
        EXPECT_GE(range[i].valueF(), 0.25);
    }
    EXPECT_LT(range.back().valueF() - 0.1, 0.25); // stops before too dark
    EXPECT_EQ(makeRangeOfSimilarColors(base, 0).size(), 1u);
    EXPECT_EQ(makeRangeOfSimilarColors(base, -1).size(), 1u);
    EXPECT_EQ(makeRangeOfSimilarColors(base, std::nan("")).size(), 1u);
}

TEST(ProjectColorsTest, TopLevelSchemes)
{
    EXPECT_FALSE(Appearance::colors::forColorable(-1, 0));
    EXPECT_FALSE(Appearance::colors::forColorable(256, 0));
    for (const qint64 scheme : {qint64(0), qint64(1), qint64(42)}) {
        const std::vector<QColor> colors = ProjectColors::topLevelColors(scheme);
        EXPECT_EQ(colors.size(), 14u); // hues 0, 19, … 247
        EXPECT_EQ(colors.front(), *Appearance::colors::forColorable(0, scheme));
        EXPECT_EQ(colors.back(), *Appearance::colors::forColorable(247, scheme));
    }
    EXPECT_NE(Appearance::colors::forColorable(19, 0), Appearance::colors::forColorable(19, 1));
    // An unknown scheme draws as the first.
    EXPECT_EQ(Appearance::colors::forColorable(19, 42), Appearance::colors::forColorable(19, 0));
}

TEST(ProjectColorsTest, ChildSchemes)
{
    using Child = ZelmorLegacy::MainAppPreferences::ChildProjectColorScheme;
    const std::vector<QColor> topLevel = ProjectColors::topLevelColors(0);
    const QColor parent = *Appearance::colors::forColorable(0, 0);

    const std::vector<QColor> darker =
        ProjectColors::childColors(parent, qint64(Child::darkerShadesOfParent), 0);
    ASSERT_FALSE(darker.empty());
    EXPECT_LE(darker.size(), topLevel.size());
    EXPECT_EQ(darker.front(), parent);
    for (std::size_t i = 1; i < darker.size(); ++i)
        EXPECT_LT(darker[i].valueF(), darker[i - 1].valueF());

    EXPECT_EQ(ProjectColors::childColors(parent, qint64(Child::sameAsParent), 0),
              std::vector<QColor>(topLevel.size(), parent));
    EXPECT_EQ(ProjectColors::childColors(parent, qint64(Child::topLevelColors), 0), topLevel);
    EXPECT_EQ(ProjectColors::childColors(parent, 9, 0), topLevel);

    // A long range is cut to the top-level list's length.
    const QColor bright = QColor::fromHsvF(0, 0.5, 1.0);
    EXPECT_LE(ProjectColors::childColors(bright, 0, 0).size(), topLevel.size());

    EXPECT_TRUE(ProjectColors::childColors(std::nullopt, 0, 0).empty());
    EXPECT_TRUE(ProjectColors::childColors(std::nullopt, 1, 0).empty());
    EXPECT_EQ(ProjectColors::childColors(std::nullopt, 2, 0), topLevel);
}

TEST(ProjectColorsTest, NextProjectColorIsTheLeastUsedAmongSiblings)
{
    const std::vector<QColor> topLevel = ProjectColors::topLevelColors(0);
    const auto project = [](int64_t id, std::optional<int64_t> parent, const QColor& color) {
        ZelmorDatabase::Project p;
        p.id = id;
        p.parentID = parent;
        p.color = color.name();
        return p;
    };
    std::vector<ZelmorDatabase::Project> projects{project(1, std::nullopt, topLevel[0]),
                                                  project(2, std::nullopt, topLevel[1]),
                                                  project(3, 1, topLevel[0])};
    EXPECT_EQ(ProjectColors::nextProjectColor(projects, std::nullopt, 0, 0).name(), topLevel[2].name());
    // A child under project 1 with darker shades: its one child has the first shade.
    const std::vector<QColor> shades = ProjectColors::childColors(QColor(topLevel[0].rgb()), 0, 0);
    EXPECT_EQ(ProjectColors::nextProjectColor(projects, 1, 0, 0).name(), shades[1].name());
    EXPECT_EQ(ProjectColors::nextProjectColor(projects, 1, 0, 1).name(), topLevel[0].name());
    EXPECT_EQ(ProjectColors::nextProjectColor(projects, 1, 0, 2).name(), topLevel[1].name());
    // A stored colour that is no colour is not counted; a missing parent gives the
    // top-level choice.
    projects.push_back(project(4, std::nullopt, QColor()));
    projects.back().color = QStringLiteral("not a colour");
    EXPECT_EQ(ProjectColors::nextProjectColor(projects, std::nullopt, 0, 0).name(), topLevel[2].name());
    EXPECT_EQ(ProjectColors::nextProjectColor(projects, 99, 0, 0).name(), topLevel[0].name());
}

TEST(GroupingModeTest, TitlesAndComponentLabels)
{
    LocaleScope scope(usEnglish);
    EXPECT_EQ(title(TimeGroupingMode::hour), QStringLiteral("Hour"));
    EXPECT_EQ(title(TimeGroupingMode::year), QStringLiteral("Year"));
    EXPECT_EQ(shortTitle(TimeGroupingMode::week), QStringLiteral("week"));
    EXPECT_EQ(int(TimeGroupingMode::month), 3);

    using M = DateComponentGroupingMode;
    struct Case {
        M mode;
        long long component;
        bool longLabel;
        bool ampm;
        const char* text;
    } const cases[] = {
        {M::hourOfDay, 0, false, false, "00"},    {M::hourOfDay, 13, false, false, "13"},
        {M::hourOfDay, 13, true, false, "13:00"}, {M::hourOfDay, 0, false, true, "12 AM"},
        {M::hourOfDay, 13, false, true, "1 PM"},  {M::hourOfDay, 13, true, true, "1:00 PM"},
        {M::hourOfDay, 24, false, false, ""},     {M::hourOfDay, -1, true, true, ""},
        {M::dayOfWeek, 1, false, false, "Mon"},   {M::dayOfWeek, 7, true, false, "Sunday"},
        {M::dayOfWeek, 0, false, false, ""},      {M::dayOfWeek, 8, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(int(c.mode)).arg(c.component).toStdString());
        EXPECT_EQ(labelForComponent(c.mode, c.component, c.longLabel, c.ampm), QString::fromUtf8(c.text));
    }

    EXPECT_TRUE(localeUsesAMPMHourFormat(usEnglish));
    EXPECT_FALSE(localeUsesAMPMHourFormat(german));
}

} // namespace
