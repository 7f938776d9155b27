#pragma once

#include "components/database/AppActivity.h"

#include <QRegularExpression>
#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ZelmorDatabase {

// Why a predicate text was refused; `what()` is the technical reason, `message`
// the sentence shown to the user.
class PredicateError : public std::runtime_error {
public:
    explicit PredicateError(const QString& detail);
    QString message() const;
    QString detail() const { return QString::fromUtf8(what()); }
};

// How a comparison treats letter case and accents.
struct PredicateOptions {
    bool caseInsensitive = false;
    bool diacriticInsensitive = false;
    bool operator==(const PredicateOptions&) const = default;
};

// A rule over recorded activities: a tree of comparisons of one of an activity's
// texts joined by AND, OR and NOT. Kept as versioned JSON in projects, filters and
// the exclusions setting; never turned into SQL.
class Predicate {
public:
    enum class Kind { comparison, andPredicate, orPredicate, notPredicate };
    // application: identifier or name; title: window or document title; pathOrURL:
    // the document's path or the page's address; host: the address's host;
    // pathComponents: any one of the activity's path components.
    enum class Field { application, title, pathOrURL, host, pathComponents };
    enum class Operator { equals, contains, beginsWith, endsWith, wildcard, regex };
    using Options = PredicateOptions;

    // Limits of the parser: anything larger is refused, not truncated.
    static constexpr int kMaxTextLength = 256 * 1024;
    static constexpr int kMaxDepth = 16;
    static constexpr int kMaxNodes = 1000;
    static constexpr int kMaxValueLength = 2000;
    static constexpr int kFormatVersion = 1;

    static Predicate comparison(Field field, Operator op, const QString& value, Options options = {});
    static Predicate allOf(std::vector<Predicate> subpredicates);
    static Predicate anyOf(std::vector<Predicate> subpredicates);
    static Predicate negation(Predicate subpredicate);

    // Parses the stored form strictly: unknown keys, wrong types, an unknown
    // version, an empty AND or OR, an invalid regular expression or a limit
    // passed throw PredicateError.
    static Predicate fromJSON(const QString& text);
    QString toJSON() const;

    Kind kind() const { return m_kind; }
    Field field() const { return m_field; }
    Operator op() const { return m_operator; }
    const QString& value() const { return m_value; }
    Options options() const { return m_options; }
    const std::vector<Predicate>& subpredicates() const { return m_subpredicates; }

    // The number of comparisons in the tree.
    int ruleCount() const;

    bool operator==(const Predicate&) const = default;

private:
    Predicate() = default;

    Kind m_kind = Kind::comparison;
    Field m_field = Field::title;
    Operator m_operator = Operator::equals;
    QString m_value;
    Options m_options;
    std::vector<Predicate> m_subpredicates;
};

// How far mergeAsOrPredicate simplifies: none wraps the list in one OR as it is;
// flattenAndDeduplicate also lifts nested ORs into the top one and drops repeats.
enum class OptimizationLevel { none, flattenAndDeduplicate };

// One predicate matching what any of `predicates` matches; none for an empty list.
std::optional<Predicate> mergeAsOrPredicate(const std::vector<Predicate>& predicates,
                                            OptimizationLevel optimizationLevel);

// The number of comparisons of a stored predicate text; 0 without one or when it
// does not parse.
int predicateRuleCount(const std::optional<QString>& predicateJSON);

// A predicate prepared for evaluation: regular expressions compiled and texts
// normalised once. Not for use by two threads at once.
// The accent-folded forms of one activity's texts, made once however many
// comparisons ask for them.
class FoldedTexts {
public:
    const QString& of(const QString& text);

private:
    std::deque<std::pair<const QString*, QString>> m_texts;
};

class CompiledPredicate {
public:
    explicit CompiledPredicate(const Predicate& predicate);
    ~CompiledPredicate();
    CompiledPredicate(CompiledPredicate&&) noexcept;
    CompiledPredicate& operator=(CompiledPredicate&&) noexcept;

    bool evaluate(const AppActivity& activity) const;
    // The same, sharing the folded texts of one activity among predicates.
    bool evaluate(const AppActivity& activity, FoldedTexts& folded) const;

private:
    struct Node;
    std::unique_ptr<Node> m_root;
};

} // namespace ZelmorDatabase
