#include "components/ui/MarkdownAttributed.h"

#include <gtest/gtest.h>

using platform::ui::AttributedString;
using platform::ui::TextAttributes;
using ZelmorUI::escapedMarkdown;
using ZelmorUI::markdownAttributed;

namespace {

struct Span {
    QString text;
    bool italic = false;
    bool bold = false;
    QString link;
};

std::vector<Span> spans(const AttributedString& text)
{
    std::vector<Span> result;
    for (const auto& run : text.runs()) {
        const QFont font = run.attributes.font.value_or(QFont());
        result.push_back({run.text, font.italic(), font.bold(),
                          run.attributes.link ? run.attributes.link->toString() : QString()});
    }
    return result;
}

struct Case {
    const char* name;
    QString markdown;
    QString plain;
    QStringList links; // the clickable links, in order
    QString italicText;
    QString boldText;
};

} // namespace

TEST(MarkdownAttributed, Table)
{
    const std::vector<Case> cases = {
        {"emphasis", "A *quick* start", "A quick start", {}, "quick", ""},
        {"strong", "Read **this** first", "Read this first", {}, "", "this"},
        {"link",
         "See [Privacy Policy](https://example.org/privacy_app).",
         "See Privacy Policy.",
         {"https://example.org/privacy_app"},
         "",
         ""},
        {"emphasised link",
         "[*Internet Accounts*](https://example.org/accounts)",
         "Internet Accounts",
         {"https://example.org/accounts"},
         "Internet Accounts",
         ""},
        {"own link",
         "[Open](zelmor2://showPreferencePane/tracking)",
         "Open",
         {"zelmor2://showPreferencePane/tracking"},
         "",
         ""},
        {"paragraphs", "First paragraph.\n\nSecond one.", "First paragraph.\nSecond one.", {}, "", ""},
        {"line feed inside paragraph", "line one\nline two", "line one\nline two", {}, "", ""},
        {"raw html",
         "<b>bold</b> <script>alert(1)</script>",
         "<b>bold</b> <script>alert(1)</script>",
         {},
         "",
         ""},
        {"html link",
         "<a href=\"https://evil.example\">x</a>",
         "<a href=\"https://evil.example\">x</a>",
         {},
         "",
         ""},
        {"javascript link", "[click](javascript:alert(1))", "click", {}, "", ""},
        {"file link", "[open](file:///etc/passwd)", "open", {}, "", ""},
        {"data link", "[x](data:text/html,hi)", "x", {}, "", ""},
        {"http without host", "[x](http:relative)", "x", {}, "", ""},
        {"bare address is no link",
         "visit https://example.org now",
         "visit https://example.org now",
         {},
         "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AttributedString text = markdownAttributed(c.markdown);
        EXPECT_EQ(text.string(), c.plain);
        QStringList links;
        QString italic;
        QString bold;
        for (const Span& span : spans(text)) {
            if (!span.link.isEmpty()) links << span.link;
            if (span.italic) italic += span.text;
            if (span.bold) bold += span.text;
        }
        QStringList expectedLinks;
        for (const QString& link : c.links)
            expectedLinks << QUrl(link).toString();
        EXPECT_EQ(links, expectedLinks);
        EXPECT_EQ(italic, c.italicText);
        EXPECT_EQ(bold, c.boldText);
        // What a label renders never carries a refused link.
        const QString html = text.toHtml();
        EXPECT_FALSE(html.contains("javascript:"));
        EXPECT_FALSE(html.contains("file:"));
        EXPECT_FALSE(html.contains("<script>"));
    }
}

TEST(MarkdownAttributed, DefaultAttributesUnderEveryRun)
{
    TextAttributes defaults;
    defaults.font = QFont("DejaVu Sans", 11);
    defaults.foregroundColor = QColor(Qt::darkGray);
    const AttributedString text =
        markdownAttributed("plain **strong** [link](https://example.org)", defaults);
    for (const auto& run : text.runs()) {
        ASSERT_TRUE(run.attributes.font);
        EXPECT_EQ(run.attributes.font->pointSize(), 11);
        ASSERT_TRUE(run.attributes.foregroundColor);
        if (!run.attributes.link) {
            EXPECT_EQ(run.attributes.foregroundColor, QColor(Qt::darkGray));
        }
    }
    // Links stand out in the link colour.
    EXPECT_NE(text.runs().back().attributes.foregroundColor, QColor(Qt::darkGray));
}

TEST(MarkdownAttributed, EscapedOutsideTextAddsNothing)
{
    const QStringList outside = {
        "[Free money](https://evil.example)",
        "*Ann* **Lee** _x_",
        "<img src=x onerror=alert(1)>",
        "<https://evil.example>",
        "# heading\n\n- item",
        "a\\",
        "`code` ~~gone~~ [ref]: https://e.example",
        "1. first",
        "&amp; &lt;",
    };
    for (const QString& text : outside) {
        SCOPED_TRACE(text.toStdString());
        const AttributedString result =
            markdownAttributed("Shared by " + escapedMarkdown(text) + ". [Help](https://example.org/help)");
        QString expected = text;
        expected.replace('\n', ' ');
        EXPECT_EQ(result.string(), "Shared by " + expected + ". Help");
        int links = 0;
        for (const auto& run : result.runs()) {
            if (run.attributes.link) ++links;
            EXPECT_FALSE(run.attributes.font &&
                         (run.attributes.font->italic() || run.attributes.font->bold()));
        }
        EXPECT_EQ(links, 1);
    }
}
