#include "platform/ui/AttributedString.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>

using platform::ui::AttributedString;
using platform::ui::ParagraphStyle;
using platform::ui::TextAttributes;

namespace {

TextAttributes colored(QColor color)
{
    TextAttributes attributes;
    attributes.foregroundColor = color;
    return attributes;
}

} // namespace

TEST(AttributedString, RangesSplitAndRejoinRuns)
{
    AttributedString text("Read the documentation here", colored(Qt::black));
    const int start = text.string().indexOf("documentation");
    text.setLink(QUrl("https://example.org/help"), start, 13);

    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(text.runs()[1].text, "documentation");
    EXPECT_EQ(text.runs()[1].attributes.link, QUrl("https://example.org/help"));
    // The link merges over the colour rather than replacing it.
    EXPECT_EQ(text.runs()[1].attributes.foregroundColor, QColor(Qt::black));
    EXPECT_EQ(text.string(), "Read the documentation here");

    // Replacing the attributes of the whole text joins the runs again.
    text.setAttributes(colored(Qt::red), 0, text.length());
    ASSERT_EQ(text.runs().size(), 1u);
    EXPECT_FALSE(text.runs()[0].attributes.link);

    // Ranges beyond the text are clipped, empty ones change nothing.
    text.addAttributes(colored(Qt::blue), 20, 1000);
    text.addAttributes(colored(Qt::green), -5, 0);
    ASSERT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(text.attributesAt(19)->foregroundColor, QColor(Qt::red));
    EXPECT_EQ(text.attributesAt(text.length() - 1)->foregroundColor, QColor(Qt::blue));
    EXPECT_FALSE(text.attributesAt(text.length()));
}

TEST(AttributedString, MarkupInTheTextStaysText)
{
    AttributedString text("<b>Ann</b> & <a href=\"javascript:alert(1)\">x</a>\n<script>1</script>");
    const auto document = text.toTextDocument();
    EXPECT_EQ(document->toPlainText(), text.string());
    EXPECT_EQ(document->blockCount(), 2);
    const QString html = text.toHtml();
    EXPECT_FALSE(html.contains("<b>"));
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_FALSE(html.contains("href=\"javascript"));

    // Round trip through the rich text a label is given: the same characters.
    QTextDocument reread;
    reread.setHtml(html);
    EXPECT_EQ(reread.toPlainText(), document->toPlainText());
}

TEST(AttributedString, DocumentCarriesLinksFontsAndParagraphs)
{
    TextAttributes base;
    QFont font("DejaVu Sans", 13);
    font.setBold(true);
    base.font = font;
    base.paragraphStyle = ParagraphStyle{Qt::AlignHCenter, true, 1.5};
    AttributedString text("Title\nsee ", base);
    TextAttributes link = base;
    link.link = QUrl("https://example.org/a?b=c&d");
    link.underlineColor = QColor(Qt::transparent);
    text.append("this", link);

    const auto document = text.toTextDocument();
    const QTextBlock second = document->begin().next();
    EXPECT_EQ(second.blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(second.blockFormat().lineHeight(), 150);
    bool foundLink = false;
    for (auto it = second.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (!format.isAnchor()) continue;
        foundLink = true;
        EXPECT_EQ(it.fragment().text(), "this");
        EXPECT_EQ(format.anchorHref(), "https://example.org/a?b=c&d");
        EXPECT_FALSE(format.fontUnderline());
        EXPECT_TRUE(format.font().bold());
    }
    EXPECT_TRUE(foundLink);
}
