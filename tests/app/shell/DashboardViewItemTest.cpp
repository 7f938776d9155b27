#include "app/shell/DashboardViewItem.h"
#include "app/shell/ContainerController.h"
#include "app/shell/StackedDashboardItemView.h"
#include "app/shell/TailTruncatingLabel.h"
#include "components/ui/Appearance.h"
#include "components/ui/SolidBackgroundView.h"

#include <QApplication>

#include <QLabel>
#include <QLayout>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Item = DashboardSection::Item;
using platform::ui::ViewController;

bool rowShows(const DashboardViewItem& card, const QWidget* widget)
{
    return card.titleRow()->isVisibleTo(card.titleRow()->parentWidget()) && widget &&
           widget->parentWidget() == card.titleRow() && !widget->isHidden();
}

struct TitleCase {
    const char* name;
    QString title;
    bool fullWidth;
    bool titleView;
    bool accessory;
    bool labelShown;
    bool rowShown;
};

void PrintTo(const TitleCase& c, std::ostream* os)
{
    *os << c.name;
}

class DashboardViewItemTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(DashboardViewItemTitle, ShowsWhatTheControllerOffers)
{
    const TitleCase& c = GetParam();
    ContainerController controller;
    controller.setTitle(c.title);
    QLabel titleView(QStringLiteral("Menu"));
    QLabel accessory(QStringLiteral("Share"));
    if (c.titleView) controller.setTitleView(&titleView);
    if (c.accessory) controller.setAccessoryView(&accessory);

    DashboardViewItem card(8, 6);
    card.setFullWidth(c.fullWidth);
    card.setContents(Item::Kind{Item::ViewController{&controller}});

    EXPECT_EQ(!card.titleRow()->isHidden(), c.rowShown);
    EXPECT_EQ(!card.titleLabel()->isHidden(), c.labelShown);
    if (c.labelShown) {
        EXPECT_EQ(card.titleLabel()->text(), c.title);
    }
    EXPECT_EQ(rowShows(card, &titleView), c.titleView);
    EXPECT_EQ(rowShows(card, &accessory), c.accessory);
    EXPECT_EQ(controller.view()->parentWidget(), card.view());
    EXPECT_EQ(controller.parentViewController(), &card);

    const QMargins margins = card.view()->layout()->contentsMargins();
    EXPECT_EQ(margins, c.fullWidth ? QMargins(0, 8, 0, 0) : QMargins(8, 8, 8, 8));
    card.setContents(std::nullopt); // gives every view back before the views go
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DashboardViewItemTitle,
    testing::Values(
        TitleCase{"titleAsText", QStringLiteral("Projects"), false, false, false, true, true},
        TitleCase{"emptyTitleNoRow", QString(), false, false, false, false, false},
        TitleCase{"fullWidthHidesTheTitle", QStringLiteral("Projects"), true, false, false, false, false},
        TitleCase{"titleViewWinsOverTitle", QStringLiteral("Projects"), false, true, false, false, true},
        TitleCase{"fullWidthShowsTitleViewAndAccessory", QStringLiteral("Projects"), true, true, true, false,
                  true},
        TitleCase{"accessoryAlone", QString(), false, false, true, false, true}),
    [](const testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

TEST(DashboardViewItem, ATitleChangeRebuildsTheRow)
{
    ViewController controller;
    DashboardViewItem card(8, 6);
    card.setContents(Item::Kind{Item::ViewController{&controller}});
    EXPECT_TRUE(card.titleRow()->isHidden());

    controller.setTitle(QStringLiteral("Apps"));
    EXPECT_FALSE(card.titleRow()->isHidden());
    EXPECT_EQ(card.titleLabel()->text(), QStringLiteral("Apps"));
    controller.setTitle(QString());
    EXPECT_TRUE(card.titleRow()->isHidden());
    card.setContents(std::nullopt);
}

TEST(DashboardViewItem, APageWidgetSurvivesReloadsAndTheCard)
{
    ViewController page;
    page.setTitle(QStringLiteral("Apps"));
    QPointer<QWidget> pageView(page.view());
    QLabel accessory;
    ContainerController container;
    container.setViewController(&page);
    container.setAccessoryView(&accessory);
    {
        DashboardViewItem card(8, 6);
        for (int reload = 0; reload < 2; ++reload) {
            DashboardViewItem replacement(8, 6);
            card.setContents(Item::Kind{Item::ViewController{&container}});
            replacement.setContents(Item::Kind{Item::ViewController{&container}});
        }
        EXPECT_EQ(container.parentViewController(), nullptr); // the replacement went last
        card.setContents(Item::Kind{Item::ViewController{&container}});
        EXPECT_EQ(container.parentViewController(), &card);
        // A simple view empties the card.
        QWidget other;
        card.setContents(Item::Kind{Item::SimpleView{&other}});
        EXPECT_EQ(container.parentViewController(), nullptr);
        EXPECT_EQ(container.view()->parentWidget(), nullptr);
        card.setContents(Item::Kind{Item::ViewController{&container}});
    }
    ASSERT_TRUE(pageView);
    EXPECT_EQ(pageView->parentWidget(), container.view());
    EXPECT_EQ(container.view()->parentWidget(), nullptr);
    EXPECT_EQ(accessory.parentWidget(), nullptr);
    EXPECT_EQ(container.parentViewController(), nullptr);
}

TEST(DashboardViewItem, TitleHasTheCardLookAndLongTitlesEndInAnEllipsis)
{
    ViewController controller;
    controller.setTitle(QStringLiteral("Applications and websites used during the selected range"));
    DashboardViewItem card(8, 6);
    card.setContents(Item::Kind{Item::ViewController{&controller}});
    TailTruncatingLabel* label = card.titleLabel();
    EXPECT_EQ(label->font(), ZelmorUI::Appearance::fonts().dashboardItemTitle);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), ZelmorUI::Appearance::colors().label);
    EXPECT_FALSE(label->wordWrap());
    EXPECT_EQ(card.titleRow()->minimumHeight(), 6 + 18);

    card.view()->resize(120, 200);
    card.view()->show();
    QApplication::processEvents();
    card.view()->layout()->activate();
    card.titleRow()->layout()->activate();
    EXPECT_LE(label->width(), 120);
    EXPECT_TRUE(label->isTruncated());
    EXPECT_TRUE(label->displayedText().endsWith(QStringLiteral("…")));
    EXPECT_EQ(label->text(), controller.title()) << "the whole title stays, for the tool tip";

    // The underline spans the row at its bottom and survives rebuilds.
    auto* underline = qobject_cast<ZelmorUI::SolidBackgroundView*>(card.underline());
    ASSERT_NE(underline, nullptr);
    EXPECT_EQ(underline->backgroundColor(), ZelmorUI::Appearance::colors().cardHeaderUnderline);
    controller.setTitle(QStringLiteral("Apps"));
    ASSERT_EQ(card.underline(), underline);
    EXPECT_EQ(underline->geometry(), QRect(0, card.titleRow()->height() - 1, card.titleRow()->width(), 1));
    EXPECT_FALSE(label->isTruncated());
    card.setContents(std::nullopt);
}

TEST(StackedDashboardItemView, StacksACardPerControllerAndGivesTheirViewsBack)
{
    ViewController first;
    first.setTitle(QStringLiteral("Apps"));
    ViewController second;
    second.setTitle(QStringLiteral("Websites"));
    QPointer<QWidget> firstView(first.view());
    {
        std::unique_ptr<StackedDashboardItemView> stack(StackedDashboardItemView::make({&first, &second}));
        ASSERT_EQ(stack->items().size(), 2u);
        const DashboardViewItem& top = *stack->items()[0];
        const DashboardViewItem& bottom = *stack->items()[1];
        EXPECT_FALSE(top.isFullWidth());
        EXPECT_EQ(first.parentViewController(), &top);
        EXPECT_EQ(second.parentViewController(), &bottom);
        EXPECT_EQ(top.titleLabel()->text(), QStringLiteral("Apps"));
        EXPECT_EQ(bottom.titleLabel()->text(), QStringLiteral("Websites"));

        stack->resize(300, 400);
        stack->layout()->activate();
        const QRect upper = stack->items()[0]->view()->geometry();
        const QRect lower = stack->items()[1]->view()->geometry();
        EXPECT_EQ(upper, QRect(0, 0, 300, 200)) << "equal shares, no spacing";
        EXPECT_EQ(lower, QRect(0, 200, 300, 200));
    }
    ASSERT_TRUE(firstView);
    EXPECT_EQ(firstView->parentWidget(), nullptr);
    EXPECT_EQ(first.parentViewController(), nullptr);
    EXPECT_EQ(second.parentViewController(), nullptr);
}

} // namespace
