#include "components/ui/Appearance.h"
#include "components/ui/BlockActionButton.h"
#include "components/ui/ClickAbsorbingView.h"
#include "components/ui/SolidBackgroundView.h"
#include "components/ui/StackViewController.h"
#include "components/ui/TextFormatting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace ZelmorUI;

TEST(ElementViews, ClicksAreAbsorbedAndRunTheHandler)
{
    QWidget window;
    int below = 0;
    auto* under = new QPushButton(&window);
    QObject::connect(under, &QPushButton::clicked, [&] { ++below; });
    under->setGeometry(0, 0, 100, 40);
    int clicks = 0;
    auto* absorbing = new ClickAbsorbingView([&] { ++clicks; }, &window);
    absorbing->setGeometry(0, 0, 100, 40);
    window.show();
    QTest::mouseClick(absorbing, Qt::LeftButton, {}, QPoint(50, 20));
    QTest::mouseClick(absorbing, Qt::RightButton, {}, QPoint(50, 20));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below, 0);

    int pressed = 0;
    BlockActionButton button("Connect", [&] { ++pressed; });
    button.click();
    EXPECT_EQ(pressed, 1);
}

TEST(ElementViews, SeparatorsFormattedTextAndRowAlignment)
{
    auto* horizontal = SolidBackgroundView::separator(Qt::red, 2, Qt::Horizontal);
    auto* vertical = SolidBackgroundView::separator({}, 0, Qt::Vertical);
    EXPECT_EQ(horizontal->maximumHeight(), 2);
    EXPECT_EQ(horizontal->backgroundColor(), QColor(Qt::red));
    EXPECT_EQ(vertical->maximumWidth(), 1);
    delete horizontal;
    delete vertical;

    const auto text = format("2 h", " of 8 h", Qt::black, Qt::gray);
    ASSERT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(text.string(), "2 h of 8 h");
    EXPECT_EQ(text.runs()[1].attributes.foregroundColor, QColor(Qt::gray));
    EXPECT_EQ(format("2 h", {}, Qt::black, Qt::gray).runs().size(), 1u);

    StackViewController controller;
    auto* shortRow = controller.row("total");
    auto* longRow = controller.row("longest project");
    controller.stackView()->addWidget(shortRow);
    controller.stackView()->addWidget(longRow);
    shortRow->setValue("3 h", {QIcon()});
    controller.alignRowTitleLabels();
    EXPECT_EQ(shortRow->titleLabel()->width(), longRow->titleLabel()->width());
    EXPECT_EQ(shortRow->imageViews().size(), 1);
    EXPECT_EQ(shortRow->valueLabel()->text(), "3 h");

    EXPECT_NEAR(1 / (Appearance::goldenRatio + 1), 0.3819660113, 1e-9);
}

TEST(ElementViews, HighContrastFollowsThePalette)
{
    QWidget widget;
    QPalette ordinary = widget.palette();
    ordinary.setColor(QPalette::WindowText, QColor("#2e3436"));
    ordinary.setColor(QPalette::Window, QColor("#f6f5f4"));
    widget.setPalette(ordinary);
    EXPECT_FALSE(Appearance::hasHighContrastAppearance(&widget));
    QPalette stark;
    stark.setColor(QPalette::WindowText, Qt::white);
    stark.setColor(QPalette::Window, Qt::black);
    stark.setColor(QPalette::Text, Qt::white);
    stark.setColor(QPalette::Base, Qt::black);
    widget.setPalette(stark);
    EXPECT_TRUE(Appearance::hasHighContrastAppearance(&widget));
}

TEST(ElementViews, APaletteChangeIsAnnouncedAndShowsInTheColours)
{
    Appearance& appearance = Appearance::shared();
    int changes = 0;
    const auto connection = QObject::connect(&appearance, &Appearance::appearanceChanged, [&] { ++changes; });
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Window, QColor("#202020"));
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    EXPECT_GE(changes, 1);
    EXPECT_EQ(Appearance::colors().label, QColor(Qt::white));
    QApplication::setPalette(before);
    QObject::disconnect(connection);
}
