#include "components/database/Predicate.h"

#include <gtest/gtest.h>

using namespace ZelmorDatabase;
using Field = Predicate::Field;
using Op = Predicate::Operator;

namespace {

AppActivity browserActivity()
{
    AppActivity a;
    a.bundleIdentifier = QStringLiteral("org.mozilla.firefox");
    a.applicationName = QStringLiteral("Firefox");
    a.windowTitle = QStringLiteral("Résumé — Ärzte Übersicht — Mozilla Firefox");
    a.documentTitle = QStringLiteral("Résumé");
    a.path = QStringLiteral("https://docs.example.com/drafts/2026/plan.html");
    a.pathComponents = {QStringLiteral("docs"), QStringLiteral("drafts")};
    return a;
}

bool matches(const Predicate& p, const AppActivity& a = browserActivity())
{
    return CompiledPredicate(p).evaluate(a);
}

} // namespace

TEST(PredicateTest, ComparisonsMatchTheActivityFieldTheyName)
{
    struct Case {
        const char* name;
        Predicate predicate;
        bool expected;
    };
    const Predicate::Options ci{true, false};
    const Predicate::Options ciDi{true, true};
    const Case cases[] = {
        {"application by identifier",
         Predicate::comparison(Field::application, Op::equals, "org.mozilla.firefox"), true},
        {"application by name", Predicate::comparison(Field::application, Op::equals, "Firefox"), true},
        {"case matters by default", Predicate::comparison(Field::application, Op::equals, "firefox"), false},
        {"case folded", Predicate::comparison(Field::application, Op::equals, "FIREFOX", ci), true},
        {"document title counts as title", Predicate::comparison(Field::title, Op::equals, "Résumé"), true},
        {"accents matter by default", Predicate::comparison(Field::title, Op::contains, "Arzte"), false},
        {"accents folded", Predicate::comparison(Field::title, Op::contains, "arzte ubersicht", ciDi), true},
        {"prefix", Predicate::comparison(Field::pathOrURL, Op::beginsWith, "https://docs."), true},
        {"suffix", Predicate::comparison(Field::pathOrURL, Op::endsWith, ".html"), true},
        {"host", Predicate::comparison(Field::host, Op::equals, "docs.example.com"), true},
        {"host is not the path", Predicate::comparison(Field::host, Op::contains, "drafts"), false},
        {"any path component", Predicate::comparison(Field::pathComponents, Op::equals, "drafts"), true},
        {"wildcard crosses slashes",
         Predicate::comparison(Field::pathOrURL, Op::wildcard, "https://*/plan.htm?"), true},
        {"wildcard is anchored", Predicate::comparison(Field::pathOrURL, Op::wildcard, "docs*"), false},
        {"wildcard takes brackets literally", Predicate::comparison(Field::title, Op::wildcard, "[R]*"),
         false},
        {"regex searches", Predicate::comparison(Field::pathOrURL, Op::regex, "/\\d{4}/"), true},
        {"regex case folded", Predicate::comparison(Field::title, Op::regex, "^résumé$", ci), true},
        {"and",
         Predicate::allOf({Predicate::comparison(Field::application, Op::equals, "Firefox"),
                           Predicate::comparison(Field::host, Op::endsWith, "example.com")}),
         true},
        {"or",
         Predicate::anyOf({Predicate::comparison(Field::application, Op::equals, "Kate"),
                           Predicate::comparison(Field::host, Op::endsWith, "example.com")}),
         true},
        {"not", Predicate::negation(Predicate::comparison(Field::application, Op::equals, "Firefox")), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matches(c.predicate), c.expected) << c.name;
}

TEST(PredicateTest, MissingFieldsMatchNothingAndTheirNegationEverything)
{
    AppActivity bare;
    bare.bundleIdentifier = QStringLiteral("org.kde.kate");
    const Predicate onPath = Predicate::comparison(Field::pathOrURL, Op::contains, "");
    EXPECT_FALSE(matches(onPath, bare));
    EXPECT_TRUE(matches(Predicate::negation(onPath), bare));
    // A document path is not an address: it has no host.
    bare.path = QStringLiteral("/home/me/notes.txt");
    EXPECT_FALSE(matches(Predicate::comparison(Field::host, Op::contains, ""), bare));
}

TEST(PredicateTest, StoredFormRoundTrips)
{
    const Predicate tree = Predicate::allOf({
        Predicate::comparison(Field::application, Op::equals, "org.mozilla.firefox"),
        Predicate::anyOf(
            {Predicate::comparison(Field::title, Op::contains, "日本語 \"quoted\" {json}", {true, true}),
             Predicate::negation(Predicate::comparison(Field::pathOrURL, Op::regex, "^https?://"))}),
        Predicate::comparison(Field::pathComponents, Op::wildcard, "*.zelmor"),
    });
    const QString json = tree.toJSON();
    EXPECT_EQ(Predicate::fromJSON(json), tree);
    EXPECT_EQ(Predicate::fromJSON(json).toJSON(), json);
    EXPECT_EQ(tree.ruleCount(), 4);
    EXPECT_EQ(predicateRuleCount(json), 4);
    EXPECT_EQ(predicateRuleCount(std::nullopt), 0);
    EXPECT_EQ(predicateRuleCount(QStringLiteral("{")), 0);
}

TEST(PredicateTest, ParserRefusesMalformedAndOversizedInput)
{
    const QString leaf = QStringLiteral(R"({"field":"title","operator":"contains","value":"x"})");
    auto wrap = [](const QString& node) {
        return QStringLiteral(R"({"version":1,"predicate":%1})").arg(node);
    };
    QString deep = leaf;
    for (int i = 0; i < Predicate::kMaxDepth; ++i)
        deep = QStringLiteral(R"({"not":%1})").arg(deep);
    QStringList many;
    for (int i = 0; i <= Predicate::kMaxNodes; ++i)
        many << leaf;

    const std::pair<const char*, QString> refused[] = {
        {"not JSON", QStringLiteral("{\"version\":1,")},
        {"no version", QStringLiteral(R"({"predicate":%1})").arg(leaf)},
        {"newer version", QStringLiteral(R"({"version":2,"predicate":%1})").arg(leaf)},
        {"extra top-level key", QStringLiteral(R"({"version":1,"predicate":%1,"sql":"x"})").arg(leaf)},
        {"unknown field", wrap(QStringLiteral(R"({"field":"rowid","operator":"equals","value":"1"})"))},
        {"unknown operator", wrap(QStringLiteral(R"({"field":"title","operator":"LIKE","value":"x"})"))},
        {"unknown key",
         wrap(QStringLiteral(R"({"field":"title","operator":"equals","value":"x","where":"1"})"))},
        {"value with a lone surrogate",
         wrap(QStringLiteral(R"({"field":"title","operator":"equals","value":"\ud800"})"))},
        {"value not a text", wrap(QStringLiteral(R"({"field":"title","operator":"equals","value":1})"))},
        {"option not a flag",
         wrap(
             QStringLiteral(R"({"field":"title","operator":"equals","value":"x","caseInsensitive":"yes"})"))},
        {"invalid regex",
         wrap(QStringLiteral(R"({"field":"title","operator":"regex","value":"(unclosed"})"))},
        {"empty or", wrap(QStringLiteral(R"({"or":[]})"))},
        {"and of a non-list", wrap(QStringLiteral(R"({"and":{}})"))},
        {"too deep", wrap(deep)},
        {"too many nodes", wrap(QStringLiteral(R"({"or":[%1]})").arg(many.join(QLatin1Char(','))))},
        {"value too long", wrap(QStringLiteral(R"({"field":"title","operator":"equals","value":"%1"})")
                                    .arg(QString(Predicate::kMaxValueLength + 1, QLatin1Char('x'))))},
        {"text too long", QString(Predicate::kMaxTextLength + 1, QLatin1Char(' '))},
    };
    for (const auto& [name, text] : refused)
        EXPECT_THROW(Predicate::fromJSON(text), PredicateError) << name;

    QString deepButAllowed = leaf;
    for (int i = 1; i < Predicate::kMaxDepth; ++i)
        deepButAllowed = QStringLiteral(R"({"not":%1})").arg(deepButAllowed);
    EXPECT_NO_THROW(Predicate::fromJSON(wrap(deepButAllowed)));
}

TEST(PredicateTest, MergeAsOrFlattensAndDropsDuplicates)
{
    const Predicate a = Predicate::comparison(Field::title, Op::contains, "a");
    const Predicate b = Predicate::comparison(Field::title, Op::contains, "b");
    const Predicate c = Predicate::comparison(Field::title, Op::contains, "c");
    EXPECT_EQ(mergeAsOrPredicate({}, OptimizationLevel::flattenAndDeduplicate), std::nullopt);
    EXPECT_EQ(mergeAsOrPredicate({a, a}, OptimizationLevel::flattenAndDeduplicate), a);
    EXPECT_EQ(mergeAsOrPredicate({Predicate::anyOf({a, b}), b, Predicate::anyOf({Predicate::anyOf({c}), a})},
                                 OptimizationLevel::flattenAndDeduplicate),
              Predicate::anyOf({a, b, c}));
    EXPECT_EQ(mergeAsOrPredicate({a, a}, OptimizationLevel::none), Predicate::anyOf({a, a}));
}
