#include "app/shell/DashboardViewItem.h"
#include "app/shell/ContainerController.h"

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

} // namespace
