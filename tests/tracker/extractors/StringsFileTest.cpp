#include "tracker/extractors/StringsFile.h"

#include <gtest/gtest.h>

#include <QStringEncoder>
#include <QVariantList>

namespace {

QByteArray encoded(const QString& text, QStringConverter::Encoding encoding, bool withBom)
{
    QStringEncoder encoder(encoding,
                           withBom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder(text);
}

TEST(StringsFileTest, EntriesCommentsAndEscapes)
{
    const struct {
        const char* text;
        QVariantMap expected;
    } cases[] = {
        {"\"a\" = \"b\";", {{QStringLiteral("a"), QStringLiteral("b")}}},
        {"/* c */ \"a\" /* c */ = // to the end\n \"b\" ; // last\n",
         {{QStringLiteral("a"), QStringLiteral("b")}}},
        {"\"k\";", {{QStringLiteral("k"), QStringLiteral("k")}}},
        {"key = value.1-x/y:z_$+;", {{QStringLiteral("key"), QStringLiteral("value.1-x/y:z_$+")}}},
        {R"("e" = "q\"b\\ n\n t\t \U00e9 \U2192 \101 \y";)",
         {{QStringLiteral("e"), QString::fromUtf8("q\"b\\ n\n t\t \u00e9 \u2192 A y")}}},
        {"'s' = 'a\"b';", {{QStringLiteral("s"), QStringLiteral("a\"b")}}},
        {"{ \"a\" = \"b\"; }", {{QStringLiteral("a"), QStringLiteral("b")}}},
        {"\"a\" = \"1\"; \"a\" = \"2\";", {{QStringLiteral("a"), QStringLiteral("2")}}},
        {"", {}},
        {"  /* only a comment */  ", {}},
        {"\"list\" = (\"x\", y, ); \"dict\" = { k = v; }; \"data\" = <0fA1 b2>; \"none\" = ();",
         {{QStringLiteral("list"), QVariantList{QStringLiteral("x"), QStringLiteral("y")}},
          {QStringLiteral("dict"), QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}}},
          {QStringLiteral("data"), QByteArray("\x0f\xa1\xb2", 3)},
          {QStringLiteral("none"), QVariantList{}}}},
    };
    for (const auto& c : cases) {
        QString error;
        const auto parsed = StringsFile::parse(QByteArray(c.text), &error);
        ASSERT_TRUE(parsed) << c.text << ": " << error.toStdString();
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(StringsFileTest, MalformedTextIsRefusedWithItsLine)
{
    const char* cases[] = {
        "\"a\" = \"b\"",
        "\"a\" = \"b\"\n\"c\" = \"d\";",
        "\"a\" = \"unterminated;",
        "\"a\" = \"b\"; /* open comment",
        "\"a\" = ;",
        "\"a\" \"b\";",
        "= \"b\";",
        "{ \"a\" = \"b\";",
        "{ \"a\" = \"b\"; } \"c\" = \"d\";",
        "\"a\" = <abc>;",
        "\"a\" = <zz>;",
        "\"a\" = (\"x\" \"y\");",
        "\"a\" = (\"x\",",
        "\"a\" = \"\\U\";",
        "\"a\" = \"b\"; }",
    };
    for (const char* text : cases) {
        QString error;
        EXPECT_FALSE(StringsFile::parse(QByteArray(text), &error)) << text;
        EXPECT_TRUE(error.contains(QStringLiteral("(line "))) << text << ": " << error.toStdString();
    }
    QString error;
    EXPECT_FALSE(StringsFile::parse("\"a\" = \"b\";\n\n\"c\" = \"d\"\n", &error));
    EXPECT_TRUE(error.endsWith(QStringLiteral("(line 4)"))) << error.toStdString();
}

TEST(StringsFileTest, Utf16AndUtf8Files)
{
    const QString text =
        QString::fromUtf8("/* Schlüssel */\n\"in a private window\" = \"in einem privaten Fenster – ß\";\n");
    const QVariantMap expected{
        {QStringLiteral("in a private window"), QString::fromUtf8("in einem privaten Fenster – ß")}};
    const struct {
        QStringConverter::Encoding encoding;
        bool bom;
    } cases[] = {
        {QStringConverter::Utf16LE, true},  {QStringConverter::Utf16BE, true},
        {QStringConverter::Utf16LE, false}, {QStringConverter::Utf16BE, false},
        {QStringConverter::Utf8, true},     {QStringConverter::Utf8, false},
    };
    for (const auto& c : cases) {
        const auto parsed = StringsFile::parse(encoded(text, c.encoding, c.bom));
        ASSERT_TRUE(parsed) << int(c.encoding) << " " << c.bom;
        EXPECT_EQ(*parsed, expected) << int(c.encoding) << " " << c.bom;
    }
}

TEST(StringsFileTest, ReadingFiles)
{
    const auto german = StringsFile::read(
        QStringLiteral(ZELMOR_FIXTURES_DIR "/browsers/safari/de.lproj/Localizable.strings"));
    ASSERT_TRUE(german);
    EXPECT_EQ(german->value(QStringLiteral("Show \u2192 Hide")), QStringLiteral("Zeigen \u2192 Ausblenden"));

    QString error;
    EXPECT_FALSE(StringsFile::read(
        QStringLiteral(ZELMOR_FIXTURES_DIR "/browsers/safari/xx.lproj/Localizable.strings"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(StringsFile::read(
        QStringLiteral(ZELMOR_FIXTURES_DIR "/browsers/safari/fr.lproj/Localizable.strings"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("line 3"))) << error.toStdString();
}

} // namespace
