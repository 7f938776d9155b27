#include "components/ui/StackedElementsViewController.h"

#include "components/ui/MarkdownAttributed.h"
#include "components/ui/TextFieldWithLinkSupport.h"

#include <gtest/gtest.h>

#include <QPushButton>

using namespace ZelmorUI;

TEST(StackedElementsViewController, BuildViewsFollowsElementOrder)
{
    const auto attributes = TextElement::makeTextAttributes(13, QFont::Normal, Qt::black);
    StackedElementsViewController controller({
        TextElement::make(markdownAttributed("**Calendar**", attributes)),
        SpacerElement::viewSpacing(),
        AlignedElement::make(CustomViewElement::make([] { return new QPushButton("Allow Access"); }),
                             Qt::AlignHCenter),
    });
    controller.buildViews();
    QVBoxLayout* stack = controller.stack();
    ASSERT_EQ(stack->count(), 3);
    auto* text = qobject_cast<TextFieldWithLinkSupport*>(stack->itemAt(0)->widget());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->attributedStringValue().string(), "Calendar");
    EXPECT_EQ(stack->itemAt(1)->widget()->maximumHeight(), 12);
    EXPECT_TRUE(stack->itemAt(2)->widget()->findChild<QPushButton*>());

    // New elements show only after the next build, which replaces every view.
    controller.elements = {SpacerElement::outerViewSpacing(),
                           TextElement::make(platform::ui::AttributedString("b"))};
    EXPECT_EQ(stack->count(), 3);
    controller.buildViews(0.0);
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->itemAt(0)->widget()->maximumHeight(), 20);
    EXPECT_TRUE(qobject_cast<TextFieldWithLinkSupport*>(stack->itemAt(1)->widget()));
}
