#include "app/shell/views/OverflowIndicatingScrollView.h"
#include "components/ui/BlockDrawingView.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Range = OverflowIndicatingScrollView::VerticalRange;
using Alphas = OverflowIndicatingScrollView::ShadowAlphas;

struct ShadowCase {
    const char* name;
    Range document;
    Range visible;
    double bottomInset;
    Alphas expected;
};

TEST(OverflowIndicatingScrollView, ShadowRule)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const ShadowCase cases[] = {
        {"content fits", {0, 100}, {0, 100}, 0, {0, 0}},
        {"at the top of longer content", {0, 300}, {0, 100}, 0, {0, 1}},
        {"one pixel down", {0, 300}, {1, 101}, 0, {1, 1}},
        {"in the middle", {0, 300}, {100, 200}, 0, {1, 1}},
        {"at the end", {0, 300}, {200, 300}, 0, {1, 0}},
        {"at the document's end, inset not yet in view", {0, 300}, {200, 300}, 20, {1, 1}},
        {"inset partly in view", {0, 300}, {219, 319}, 20, {1, 1}},
        {"inset scrolled into view", {0, 300}, {220, 320}, 20, {1, 0}},
        {"fitting content with an inset below it", {0, 100}, {0, 100}, 20, {0, 1}},
        {"NaN shows nothing", {nan, nan}, {0, 100}, 0, {0, 0}},
    };
    for (const ShadowCase& c : cases)
        EXPECT_EQ(OverflowIndicatingScrollView::shadowAlphas(c.document, c.visible, c.bottomInset),
                  c.expected)
            << c.name;
}

class OverflowIndicatingScrollViewShown : public ::testing::Test {
protected:
    void SetUp() override
    {
        area.resize(120, 200);
        area.setFrameShape(QFrame::NoFrame);
        area.show();
        QApplication::processEvents();
    }
    OverflowIndicatingScrollView area;
};

TEST_F(OverflowIndicatingScrollViewShown, ShadowsFollowScrollingAndFloatOverTheContent)
{
    auto* document = new QWidget;
    document->setFixedSize(80, 150);
    area.setDocumentView(document);
    QApplication::processEvents();
    EXPECT_EQ(area.targetShadowAlphas(), (Alphas{0, 0})) << "fits";

    document->setFixedSize(80, 500);
    QApplication::processEvents();
    EXPECT_EQ(area.targetShadowAlphas(), (Alphas{0, 1})) << "more below";

    QScrollBar* bar = area.verticalScrollBar();
    bar->setValue(1);
    EXPECT_EQ(area.targetShadowAlphas(), (Alphas{1, 1})) << "one pixel down";
    bar->setValue(bar->maximum());
    EXPECT_EQ(area.targetShadowAlphas(), (Alphas{1, 0})) << "at the end";
    EXPECT_EQ(document->geometry().bottom(), area.viewport()->rect().bottom());

    // The shadows stay at the edges and never take a click.
    auto* top = area.topOverflowShadowView();
    auto* bottom = area.bottomOverflowShadowView();
    EXPECT_EQ(top->parentWidget(), &area);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 120, 10));
    EXPECT_EQ(bottom->geometry(), QRect(0, 190, 120, 10));
    EXPECT_TRUE(top->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(area.childAt(40, 5), document);
    EXPECT_FALSE(bottom->grab().isNull()); // draws without a fault
}

TEST_F(OverflowIndicatingScrollViewShown, BottomInsetCountsAsContent)
{
    auto* document = new QWidget;
    document->setFixedSize(80, 500);
    area.setDocumentView(document);
    area.setBottomContentInset(30);
    QApplication::processEvents();
    QScrollBar* bar = area.verticalScrollBar();
    EXPECT_EQ(bar->maximum(), 500 - 200 + 30);

    bar->setValue(300); // the document's end: the inset is still below
    EXPECT_EQ(area.targetShadowAlphas(), (Alphas{1, 1}));
    EXPECT_EQ(document->geometry().bottom(), area.viewport()->rect().bottom());
    bar->setValue(bar->maximum());
    EXPECT_EQ(area.targetShadowAlphas(), (Alphas{1, 0}));
    EXPECT_EQ(document->geometry().bottom(), area.viewport()->rect().bottom() - 30);

    // The inset survives the document's own changes of the range, and goes when unset.
    document->setFixedSize(80, 600);
    QApplication::processEvents();
    EXPECT_EQ(bar->maximum(), 600 - 200 + 30);
    area.setBottomContentInset(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(bar->maximum(), 600 - 200);
}

TEST_F(OverflowIndicatingScrollViewShown, DocumentThatScrollsItselfDrivesTheShadows)
{
    auto* list = new QListWidget;
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int row = 0; row < 100; ++row)
        list->addItem(QStringLiteral("Project %1").arg(row));
    area.setDocumentView(list);
    QApplication::processEvents();
    EXPECT_EQ(list->geometry(), area.viewport()->rect()) << "fills the area";
    EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area.targetShadowAlphas(), (Alphas{0, 1}));

    QScrollBar* bar = list->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    EXPECT_EQ(area.targetShadowAlphas(), (Alphas{1, 1}));
    bar->setValue(bar->maximum());
    EXPECT_EQ(area.targetShadowAlphas(), (Alphas{1, 0}));

    // A plain document again: the area's own bar counts once more.
    auto* plain = new QWidget;
    plain->setFixedSize(80, 100);
    area.setDocumentView(plain);
    QApplication::processEvents();
    EXPECT_EQ(area.targetShadowAlphas(), (Alphas{0, 0}));
}

} // namespace
