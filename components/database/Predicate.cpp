#include "components/database/Predicate.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <array>
#include <deque>
#include <utility>

namespace ZelmorDatabase {

namespace {

constexpr std::array<std::pair<Predicate::Field, const char*>, 5> kFieldNames{{
    {Predicate::Field::application, "application"},
    {Predicate::Field::title, "title"},
    {Predicate::Field::pathOrURL, "pathOrURL"},
    {Predicate::Field::host, "host"},
    {Predicate::Field::pathComponents, "pathComponents"},
}};

constexpr std::array<std::pair<Predicate::Operator, const char*>, 6> kOperatorNames{{
    {Predicate::Operator::equals, "equals"},
    {Predicate::Operator::contains, "contains"},
    {Predicate::Operator::beginsWith, "beginsWith"},
    {Predicate::Operator::endsWith, "endsWith"},
    {Predicate::Operator::wildcard, "wildcard"},
    {Predicate::Operator::regex, "regex"},
}};

template <typename E, size_t N>
const char* nameOf(const std::array<std::pair<E, const char*>, N>& names, E value)
{
    for (const auto& [e, name] : names)
        if (e == value) return name;
    return "";
}

template <typename E, size_t N>
std::optional<E> valueOf(const std::array<std::pair<E, const char*>, N>& names, const QString& name)
{
    for (const auto& [e, n] : names)
        if (name == QLatin1String(n)) return e;
    return std::nullopt;
}

QString foldDiacritics(const QString& text)
{
    // Plain ASCII (most titles) has nothing to fold.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) return text;
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) result.append(c);
    return result.normalized(QString::NormalizationForm_C);
}

QRegularExpression compiledExpression(Predicate::Operator op, const QString& value,
                                      Predicate::Options options)
{
    QRegularExpression::PatternOptions patternOptions = QRegularExpression::UseUnicodePropertiesOption;
    if (options.caseInsensitive) patternOptions |= QRegularExpression::CaseInsensitiveOption;
    const QString pattern = options.diacriticInsensitive ? foldDiacritics(value) : value;
    if (op == Predicate::Operator::wildcard) {
        // `*` and `?` match any text and any one character, slashes included.
        QString regex = QStringLiteral("\\A");
        for (const QChar c : pattern) {
            if (c == QLatin1Char('*'))
                regex += QLatin1String(".*");
            else if (c == QLatin1Char('?'))
                regex += QLatin1Char('.');
            else
                regex += QRegularExpression::escape(QString(c));
        }
        regex += QLatin1String("\\z");
        return QRegularExpression(regex, patternOptions | QRegularExpression::DotMatchesEverythingOption);
    }
    return QRegularExpression(pattern, patternOptions);
}

// Walks the JSON tree with the limits of the parser.
class Parser {
public:
    Predicate node(const QJsonValue& value, int depth)
    {
        if (depth > Predicate::kMaxDepth)
            throw PredicateError(QStringLiteral("nested deeper than %1 levels").arg(Predicate::kMaxDepth));
        if (++m_nodes > Predicate::kMaxNodes)
            throw PredicateError(QStringLiteral("more than %1 nodes").arg(Predicate::kMaxNodes));
        if (!value.isObject()) throw PredicateError(QStringLiteral("a node is not an object"));
        const QJsonObject object = value.toObject();
        if (object.size() == 1 &&
            (object.contains(QLatin1String("and")) || object.contains(QLatin1String("or")))) {
            const bool isAnd = object.contains(QLatin1String("and"));
            const QJsonValue list = object.value(isAnd ? QLatin1String("and") : QLatin1String("or"));
            if (!list.isArray() || list.toArray().isEmpty())
                throw PredicateError(QStringLiteral("AND and OR need a non-empty list"));
            std::vector<Predicate> children;
            for (const QJsonValue& child : list.toArray())
                children.push_back(node(child, depth + 1));
            return isAnd ? Predicate::allOf(std::move(children)) : Predicate::anyOf(std::move(children));
        }
        if (object.size() == 1 && object.contains(QLatin1String("not")))
            return Predicate::negation(node(object.value(QLatin1String("not")), depth + 1));
        return comparison(object);
    }

private:
    static Predicate comparison(const QJsonObject& object)
    {
        static const QSet<QString> known{QStringLiteral("field"), QStringLiteral("operator"),
                                         QStringLiteral("value"), QStringLiteral("caseInsensitive"),
                                         QStringLiteral("diacriticInsensitive")};
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!known.contains(it.key()))
                throw PredicateError(QStringLiteral("unknown key “%1”").arg(it.key()));
        const auto field = valueOf(kFieldNames, object.value(QLatin1String("field")).toString());
        if (!field) throw PredicateError(QStringLiteral("unknown or missing field"));
        const auto op = valueOf(kOperatorNames, object.value(QLatin1String("operator")).toString());
        if (!op) throw PredicateError(QStringLiteral("unknown or missing operator"));
        const QJsonValue value = object.value(QLatin1String("value"));
        if (!value.isString()) throw PredicateError(QStringLiteral("a comparison's value is not a text"));
        if (!value.toString().isValidUtf16())
            throw PredicateError(QStringLiteral("a comparison's value is not valid text"));
        if (value.toString().size() > Predicate::kMaxValueLength)
            throw PredicateError(
                QStringLiteral("a value longer than %1 characters").arg(Predicate::kMaxValueLength));
        Predicate::Options options;
        for (const auto& [key, flag] :
             {std::pair{QLatin1String("caseInsensitive"), &options.caseInsensitive},
              std::pair{QLatin1String("diacriticInsensitive"), &options.diacriticInsensitive}}) {
            const QJsonValue v = object.value(key);
            if (v.isUndefined()) continue;
            if (!v.isBool()) throw PredicateError(QStringLiteral("“%1” is not true or false").arg(key));
            *flag = v.toBool();
        }
        if (*op == Predicate::Operator::regex || *op == Predicate::Operator::wildcard) {
            const QRegularExpression expression = compiledExpression(*op, value.toString(), options);
            if (!expression.isValid())
                throw PredicateError(QStringLiteral("invalid pattern: %1").arg(expression.errorString()));
        }
        return Predicate::comparison(*field, *op, value.toString(), options);
    }

    int m_nodes = 0;
};

QJsonValue toJsonValue(const Predicate& p)
{
    switch (p.kind()) {
    case Predicate::Kind::andPredicate:
    case Predicate::Kind::orPredicate: {
        QJsonArray list;
        for (const Predicate& child : p.subpredicates())
            list.append(toJsonValue(child));
        return QJsonObject{
            {p.kind() == Predicate::Kind::andPredicate ? QStringLiteral("and") : QStringLiteral("or"), list}};
    }
    case Predicate::Kind::notPredicate:
        return QJsonObject{{QStringLiteral("not"), toJsonValue(p.subpredicates().front())}};
    case Predicate::Kind::comparison:
        break;
    }
    QJsonObject object{{QStringLiteral("field"), QString::fromLatin1(nameOf(kFieldNames, p.field()))},
                       {QStringLiteral("operator"), QString::fromLatin1(nameOf(kOperatorNames, p.op()))},
                       {QStringLiteral("value"), p.value()}};
    if (p.options().caseInsensitive) object.insert(QStringLiteral("caseInsensitive"), true);
    if (p.options().diacriticInsensitive) object.insert(QStringLiteral("diacriticInsensitive"), true);
    return object;
}

void collectOr(const Predicate& p, std::vector<Predicate>& into)
{
    if (p.kind() == Predicate::Kind::orPredicate) {
        for (const Predicate& child : p.subpredicates())
            collectOr(child, into);
        return;
    }
    if (std::find(into.begin(), into.end(), p) == into.end()) into.push_back(p);
}

} // namespace

PredicateError::PredicateError(const QString& detail) : std::runtime_error(detail.toStdString()) {}

QString PredicateError::message() const
{
    return QCoreApplication::translate(
               "ZelmorDatabase", "The rule could not be read: %1.",
               "Error message when a project's or filter's rule is malformed; %1 is the reason.")
        .arg(detail());
}

Predicate Predicate::comparison(Field field, Operator op, const QString& value, Options options)
{
    Predicate p;
    p.m_kind = Kind::comparison;
    p.m_field = field;
    p.m_operator = op;
    p.m_value = value;
    p.m_options = options;
    return p;
}

Predicate Predicate::allOf(std::vector<Predicate> subpredicates)
{
    Predicate p;
    p.m_kind = Kind::andPredicate;
    p.m_subpredicates = std::move(subpredicates);
    return p;
}

Predicate Predicate::anyOf(std::vector<Predicate> subpredicates)
{
    Predicate p;
    p.m_kind = Kind::orPredicate;
    p.m_subpredicates = std::move(subpredicates);
    return p;
}

Predicate Predicate::negation(Predicate subpredicate)
{
    Predicate p;
    p.m_kind = Kind::notPredicate;
    p.m_subpredicates.push_back(std::move(subpredicate));
    return p;
}

Predicate Predicate::fromJSON(const QString& text)
{
    if (text.size() > kMaxTextLength)
        throw PredicateError(QStringLiteral("longer than %1 characters").arg(kMaxTextLength));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw PredicateError(QStringLiteral("not JSON: %1").arg(error.errorString()));
    if (!document.isObject()) throw PredicateError(QStringLiteral("not a JSON object"));
    const QJsonObject object = document.object();
    if (object.size() != 2 || !object.value(QLatin1String("version")).isDouble() ||
        !object.contains(QLatin1String("predicate")))
        throw PredicateError(QStringLiteral("not a rule (a version and a predicate)"));
    const double version = object.value(QLatin1String("version")).toDouble();
    if (version != kFormatVersion)
        throw PredicateError(QStringLiteral("written in rule format %1, this version reads %2")
                                 .arg(version)
                                 .arg(kFormatVersion));
    Parser parser;
    return parser.node(object.value(QLatin1String("predicate")), 1);
}

QString Predicate::toJSON() const
{
    const QJsonObject object{{QStringLiteral("version"), kFormatVersion},
                             {QStringLiteral("predicate"), toJsonValue(*this)}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

int Predicate::ruleCount() const
{
    if (m_kind == Kind::comparison) return 1;
    int count = 0;
    for (const Predicate& child : m_subpredicates)
        count += child.ruleCount();
    return count;
}

std::optional<Predicate> mergeAsOrPredicate(const std::vector<Predicate>& predicates,
                                            OptimizationLevel optimizationLevel)
{
    if (predicates.empty()) return std::nullopt;
    if (optimizationLevel == OptimizationLevel::none) return Predicate::anyOf(predicates);
    std::vector<Predicate> flat;
    for (const Predicate& p : predicates)
        collectOr(p, flat);
    if (flat.size() == 1) return flat.front();
    return Predicate::anyOf(std::move(flat));
}

int predicateRuleCount(const std::optional<QString>& predicateJSON)
{
    if (!predicateJSON || predicateJSON->isEmpty()) return 0;
    try {
        return Predicate::fromJSON(*predicateJSON).ruleCount();
    } catch (const PredicateError&) {
        return 0;
    }
}

const QString& FoldedTexts::of(const QString& text)
{
    for (const auto& [source, folded] : m_texts)
        if (source == &text) return folded;
    return m_texts.emplace_back(&text, foldDiacritics(text)).second;
}

struct CompiledPredicate::Node {
    Predicate::Kind kind = Predicate::Kind::comparison;
    Predicate::Field field = Predicate::Field::title;
    Predicate::Operator op = Predicate::Operator::equals;
    Predicate::Options options;
    QString value; // normalised by the options
    QRegularExpression expression;
    std::vector<std::unique_ptr<Node>> children;

    Qt::CaseSensitivity caseSensitivity() const
    {
        return options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    }

    bool matchesText(const QString& subject, FoldedTexts& folded) const
    {
        const QString& text = options.diacriticInsensitive ? folded.of(subject) : subject;
        switch (op) {
        case Predicate::Operator::equals:
            return text.compare(value, caseSensitivity()) == 0;
        case Predicate::Operator::contains:
            return text.contains(value, caseSensitivity());
        case Predicate::Operator::beginsWith:
            return text.startsWith(value, caseSensitivity());
        case Predicate::Operator::endsWith:
            return text.endsWith(value, caseSensitivity());
        case Predicate::Operator::wildcard:
        case Predicate::Operator::regex:
            return expression.match(text).hasMatch();
        }
        return false;
    }

    bool matchesOptional(const std::optional<QString>& subject, FoldedTexts& folded) const
    {
        return subject && matchesText(*subject, folded);
    }

    bool evaluate(const AppActivity& a, FoldedTexts& folded) const
    {
        switch (kind) {
        case Predicate::Kind::andPredicate:
            return std::all_of(children.begin(), children.end(),
                               [&](const auto& c) { return c->evaluate(a, folded); });
        case Predicate::Kind::orPredicate:
            return std::any_of(children.begin(), children.end(),
                               [&](const auto& c) { return c->evaluate(a, folded); });
        case Predicate::Kind::notPredicate:
            return !children.front()->evaluate(a, folded);
        case Predicate::Kind::comparison:
            break;
        }
        switch (field) {
        case Predicate::Field::application:
            return matchesText(a.bundleIdentifier, folded) || matchesOptional(a.applicationName, folded);
        case Predicate::Field::title:
            return matchesOptional(a.windowTitle, folded) || matchesOptional(a.documentTitle, folded);
        case Predicate::Field::pathOrURL:
            return matchesOptional(a.path, folded);
        case Predicate::Field::host: {
            if (!a.path || !a.path->contains(QLatin1String("://"))) return false;
            const QString host = QUrl(*a.path).host();
            return !host.isEmpty() && matchesText(host, folded);
        }
        case Predicate::Field::pathComponents:
            return std::any_of(a.pathComponents.begin(), a.pathComponents.end(),
                               [&](const QString& c) { return matchesText(c, folded); });
        }
        return false;
    }

    static std::unique_ptr<Node> compile(const Predicate& p)
    {
        auto node = std::make_unique<Node>();
        node->kind = p.kind();
        node->field = p.field();
        node->op = p.op();
        node->options = p.options();
        if (p.kind() == Predicate::Kind::comparison) {
            if (p.op() == Predicate::Operator::regex || p.op() == Predicate::Operator::wildcard) {
                node->expression = compiledExpression(p.op(), p.value(), p.options());
                node->expression.optimize();
            } else {
                node->value = p.options().diacriticInsensitive ? foldDiacritics(p.value()) : p.value();
            }
        }
        for (const Predicate& child : p.subpredicates())
            node->children.push_back(compile(child));
        return node;
    }
};

CompiledPredicate::CompiledPredicate(const Predicate& predicate) : m_root(Node::compile(predicate)) {}
CompiledPredicate::~CompiledPredicate() = default;
CompiledPredicate::CompiledPredicate(CompiledPredicate&&) noexcept = default;
CompiledPredicate& CompiledPredicate::operator=(CompiledPredicate&&) noexcept = default;

bool CompiledPredicate::evaluate(const AppActivity& activity) const
{
    FoldedTexts folded;
    return evaluate(activity, folded);
}

bool CompiledPredicate::evaluate(const AppActivity& activity, FoldedTexts& folded) const
{
    return m_root->evaluate(activity, folded);
}

} // namespace ZelmorDatabase
