#include "components/legacy/StringFunctions.h"

#include <gtest/gtest.h>

using namespace ZelmorLegacy;

TEST(StringFunctions, ClassesMatchUnicode)
{
    const struct {
        const char* pattern;
        QString string;
    } cases[] = {
        {"^a\\sb$", QStringLiteral("a\u00A0b")},    // no-break space
        {"^a\\sb$", QStringLiteral("a\u2003b")},    // em space
        {"^\\d+$", QStringLiteral("\u0663\u0664")}, // Arabic-Indic digits
        {"^\\w+$", QStringLiteral("Straße")},       {"^\\w+$", QStringLiteral("日本語")},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(matches(c.string, QString::fromLatin1(c.pattern))) << c.pattern;
        // An expression compiled without the option gets it as well.
        EXPECT_TRUE(matches(c.string, QRegularExpression(QString::fromLatin1(c.pattern)))) << c.pattern;
    }
    EXPECT_FALSE(matches(QStringLiteral("ab"), QStringLiteral("^a\\sb$")));
}

TEST(StringFunctions, FirstMatchGivesCapturesInUtf16Offsets)
{
    const auto match = firstMatch(QStringLiteral("😀 x1 x2"), QStringLiteral("x(\\d)"));
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->captured(1), QStringLiteral("1"));
    EXPECT_EQ(match->capturedStart(0), 3); // the emoji is two code units
    EXPECT_EQ(match->lastCapturedIndex(), 1);

    EXPECT_FALSE(firstMatch(QStringLiteral("abc"), QStringLiteral("\\d")).has_value());
    EXPECT_TRUE(
        firstMatch(QStringLiteral("ABC"), QStringLiteral("b"), QRegularExpression::CaseInsensitiveOption));

    const QList<QRegularExpressionMatch> all =
        allMatches(QStringLiteral("a1b22c333"), QStringLiteral("\\d+"));
    QStringList found;
    for (const auto& m : all)
        found.append(m.captured(0));
    EXPECT_EQ(found, (QStringList{"1", "22", "333"}));
}

TEST(StringFunctions, InvalidPatternMatchesNothing)
{
    const QString subject = QStringLiteral("text (with) parentheses");
    for (const QString& pattern : {QStringLiteral("("), QStringLiteral("[a-"), QStringLiteral("a{2,1}")}) {
        EXPECT_FALSE(firstMatch(subject, pattern).has_value()) << pattern.toStdString();
        EXPECT_FALSE(matches(subject, pattern)) << pattern.toStdString();
        EXPECT_TRUE(allMatches(subject, pattern).isEmpty()) << pattern.toStdString();
        EXPECT_EQ(replacing(subject, pattern, {}, QStringLiteral("x")), subject) << pattern.toStdString();
    }
    EXPECT_FALSE(regularExpression(QStringLiteral("(")).isValid());
}

TEST(StringFunctions, ReplacingExpandsTemplates)
{
    const struct {
        const char* string;
        const char* pattern;
        const char* withTemplate;
        const char* expected;
    } cases[] = {
        {"John Smith", "(\\w+) (\\w+)", "$2, $1", "Smith, John"},
        {"a1b2", "\\d", "<$0>", "a<1>b<2>"},
        {"a1", "(\\d)", "\\$1", "a$1"},
        {"a1", "(\\d)", "\\\\$1", "a\\1"},
        {"a1", "(\\d)", "$", "a$"},
        {"a1", "(\\d)", "$x", "a$x"},
        {"a1", "(\\d)", "[$9]", "a[]"},    // no such group
        {"a1", "(\\d)", "[$12]", "a[12]"}, // $1 followed by a literal 2
        {"ab", "a(x)?b", "[$1]", "[]"},    // group that did not take part
        {"abcdefghijk", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", "$11$10", "kj"},
        {"abc", "x*", "-", "-a-b-c-"}, // empty matches
        {"Adobe Photoshop 2024 - file.psd", "^Adobe Photoshop \\d+ - ", "", "file.psd"},
        {"no match here", "\\d", "#", "no match here"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(replacing(QString::fromUtf8(c.string), QString::fromUtf8(c.pattern), {},
                            QString::fromUtf8(c.withTemplate)),
                  QString::fromUtf8(c.expected))
            << c.string << " / " << c.pattern << " / " << c.withTemplate;
    }
    // Matching options apply to the compiled form.
    EXPECT_EQ(replacing(QStringLiteral("aXbX"), regularExpression(QStringLiteral("^.X")),
                        QRegularExpression::AnchorAtOffsetMatchOption, QStringLiteral("-")),
              QStringLiteral("-bX"));
}

TEST(StringFunctions, PrefixAndSuffixRemoval)
{
    EXPECT_EQ(removingPrefixIfPresent(QStringLiteral("Zoom Meeting"), QStringLiteral("Zoom ")), "Meeting");
    EXPECT_EQ(removingPrefixIfPresent(QStringLiteral("Zoom Meeting"), QStringLiteral("zoom ")),
              "Zoom Meeting");
    EXPECT_EQ(removingPrefixIfPresent(QStringLiteral("abc"), QString()), "abc");
    EXPECT_EQ(removingSuffixIfPresent(QStringLiteral("General - Discord"), QStringLiteral(" - Discord")),
              "General");
    EXPECT_EQ(removingSuffixIfPresent(QStringLiteral("Discord"), QStringLiteral(" - Discord")), "Discord");
    EXPECT_EQ(removingSuffixIfPresent(QStringLiteral(" Helper"), QStringLiteral(" Helper")), "");
}

TEST(StringFunctions, TruncatedCountsCharactersAndEndsWithAnEllipsis)
{
    const struct {
        QString string;
        qsizetype length;
        TruncatePosition position;
        QString expected;
    } cases[] = {
        {QStringLiteral("Hello world"), 5, TruncatePosition::tail, QStringLiteral("Hell…")},
        {QStringLiteral("Hello world"), 5, TruncatePosition::head, QStringLiteral("…orld")},
        {QStringLiteral("Hello world"), 5, TruncatePosition::middle, QStringLiteral("He…ld")},
        {QStringLiteral("Hello world"), 6, TruncatePosition::middle, QStringLiteral("Hel…ld")},
        {QStringLiteral("Hello world"), 11, TruncatePosition::tail, QStringLiteral("Hello world")},
        {QStringLiteral("Hello"), 1, TruncatePosition::tail, QStringLiteral("…")},
        {QStringLiteral("Hello"), 0, TruncatePosition::tail, QString()},
        {QString(), 3, TruncatePosition::tail, QString()},
        // Four emoji are eight code units but four characters.
        {QStringLiteral("😀😀😀😀"), 4, TruncatePosition::tail, QStringLiteral("😀😀😀😀")},
        {QStringLiteral("😀😀😀😀"), 3, TruncatePosition::tail, QStringLiteral("😀😀…")},
        {QStringLiteral("😀😀😀😀"), 3, TruncatePosition::head, QStringLiteral("…😀😀")},
        {QStringLiteral("e\u0301e\u0301e\u0301"), 2, TruncatePosition::tail, QStringLiteral("e\u0301…")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(truncated(c.string, c.length, c.position), c.expected)
            << c.string.toStdString() << " " << c.length << " " << int(c.position);
    }
    EXPECT_EQ(truncated(QString(60, QLatin1Char('a')), 50).size(), 50);
}
