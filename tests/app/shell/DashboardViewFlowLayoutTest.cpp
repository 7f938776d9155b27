#include "app/shell/DashboardViewFlowLayout.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Item = DashboardSection::Item;
using Width = Item::WidthSizingMode;
using Height = Item::HeightSizingMode;

// A header whose preferred height is known.
class Header : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {50, 30}; }
};

Item fillCard(double minWidth, int maxItems, double height)
{
    return Item{Item::SimpleView{},
                Width{Width::Fill{minWidth, std::numeric_limits<double>::max(), maxItems}},
                Height{Height::Fixed{height}}, false};
}

TEST(DashboardViewFlowLayout, FullWidthFillCardTakesTheViewportLessTheHeader)
{
    QWidget document;
    auto* layout = new DashboardViewFlowLayout(&document);
    auto* header = new Header;
    auto* card = new QWidget;
    const Item full{Item::SimpleView{card}, Width{Width::Fill{1, std::numeric_limits<double>::max(), 1}},
                    Height{Height::FractionOfContainer{1, 0, {}, {}}}, true};
    layout->setSections({DashboardSection{{full}, header}}, {{header, {card}}});
    layout->setViewportHeight(400);
    layout->setGeometry(QRect(0, 0, 640, 400));

    EXPECT_EQ(header->parentWidget(), &document);
    EXPECT_EQ(header->geometry(), QRect(0, 0, 640, 30));
    EXPECT_EQ(card->geometry(), QRect(0, 30, 640, 370));
    EXPECT_EQ(layout->heightForWidth(640), 400);
    EXPECT_EQ(layout->collectionViewBounds(), QRect(0, 0, 640, 400));
}

TEST(DashboardViewFlowLayout, CardsWrapWhenTheWidthShrinks)
{
    QWidget document;
    auto* layout = new DashboardViewFlowLayout(&document);
    std::vector<QWidget*> cards;
    std::vector<Item> items;
    for (int i = 0; i < 3; ++i) {
        cards.push_back(new QWidget);
        items.push_back(fillCard(300, 3, 100));
    }
    // A second section with a fixed-width card, under no header.
    auto* fixed = new QWidget;
    const Item fixedItem{Item::SimpleView{fixed}, Width{Width::Fixed{120}}, Height{Height::Fixed{50}}, false};
    layout->setSections({DashboardSection{items, nullptr}, DashboardSection{{fixedItem}, nullptr}},
                        {{nullptr, cards}, {nullptr, {fixed}}});
    layout->setSectionInset(10);

    // 1000 wide: 980 available, three cards of 326 in one row.
    layout->setGeometry(QRect(0, 0, 1000, 0));
    EXPECT_EQ(cards[0]->geometry(), QRect(10, 10, 326, 100));
    EXPECT_EQ(cards[2]->geometry(), QRect(662, 10, 326, 100));
    EXPECT_EQ(fixed->geometry(), QRect(10, 130, 120, 50));

    // 700 wide: 680 available, two per row, the third wraps.
    layout->setGeometry(QRect(0, 0, 700, 0));
    EXPECT_EQ(cards[1]->geometry(), QRect(350, 10, 340, 100));
    EXPECT_EQ(cards[2]->geometry(), QRect(10, 110, 340, 100));
    EXPECT_EQ(fixed->geometry(), QRect(10, 230, 120, 50));
    EXPECT_EQ(layout->heightForWidth(700), 290);
}

TEST(DashboardViewFlowLayout, NewSectionsReplaceTheOldCardsWithoutDeletingThem)
{
    QWidget document;
    auto* layout = new DashboardViewFlowLayout(&document);
    QWidget card;
    layout->setSections({DashboardSection{{fillCard(10, 1, 10)}, nullptr}}, {{nullptr, {&card}}});
    EXPECT_EQ(layout->count(), 1);
    card.setParent(nullptr); // the owner takes its widget back before a rebuild
    layout->setSections({}, {});
    EXPECT_EQ(layout->count(), 0);
    EXPECT_EQ(layout->heightForWidth(500), 0);
}

} // namespace

namespace {

TEST(DashboardViewFlowLayout, ACardWidgetLeavingKeepsTheOthersOnTheirItems)
{
    QWidget document;
    auto* layout = new DashboardViewFlowLayout(&document);
    auto* first = new QWidget;
    auto* second = new QWidget;
    const Item narrow{Item::SimpleView{}, Width{Width::Fixed{100}}, Height{Height::Fixed{10}}, false};
    const Item wide{Item::SimpleView{}, Width{Width::Fixed{300}}, Height{Height::Fixed{20}}, false};
    layout->setSections({DashboardSection{{narrow, wide}, nullptr}}, {{nullptr, {first, second}}});
    delete first; // the layout hears of it and drops the card

    layout->setGeometry(QRect(0, 0, 1000, 0));
    EXPECT_EQ(layout->count(), 1);
    EXPECT_EQ(second->geometry(), QRect(0, 0, 300, 20));
}

} // namespace
