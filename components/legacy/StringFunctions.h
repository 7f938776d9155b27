#pragma once

#include <QList>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QString>

#include <optional>

// String and regular-expression helpers. Every expression is matched with
// QRegularExpression::UseUnicodePropertiesOption, so \s, \d and \w match Unicode
// white space, digits and word characters; an expression made without it gets it
// added (at the cost of a compilation per call). Offsets are UTF-16, as in QString.
// An invalid expression matches nothing and is logged once per pattern.
namespace ZelmorLegacy {

// A compiled expression with the Unicode option; check isValid() before keeping it.
QRegularExpression
regularExpression(const QString& pattern,
                  QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption);

// The first match anywhere in the string, with its captures, or none.
std::optional<QRegularExpressionMatch>
firstMatch(const QString& string, const QRegularExpression& expression,
           QRegularExpression::MatchOptions options = QRegularExpression::NoMatchOption);
std::optional<QRegularExpressionMatch>
firstMatch(const QString& string, const QString& pattern,
           QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption);

// Whether the expression matches anywhere in the string.
bool matches(const QString& string, const QRegularExpression& expression,
             QRegularExpression::MatchOptions options = QRegularExpression::NoMatchOption);
bool matches(const QString& string, const QString& pattern,
             QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption);

// Every non-overlapping match, in order.
QList<QRegularExpressionMatch>
allMatches(const QString& string, const QRegularExpression& expression,
           QRegularExpression::MatchOptions options = QRegularExpression::NoMatchOption);
QList<QRegularExpressionMatch>
allMatches(const QString& string, const QString& pattern,
           QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption);

// Every match replaced by the template: "$n" is capture group n (digits are taken
// while they still name a group of the expression; a group that did not take part,
// or does not exist, gives nothing), "$0" the whole match, "\" makes the next
// character literal ("\$", "\\"); any other character, and a "$" not followed by a
// digit, is copied. An invalid expression leaves the string unchanged.
QString replacing(const QString& string, const QRegularExpression& expression,
                  QRegularExpression::MatchOptions options, const QString& withTemplate);
QString replacing(const QString& string, const QString& pattern, QRegularExpression::PatternOptions options,
                  const QString& withTemplate);

// The string without the prefix (suffix) when it starts (ends) with it, compared
// exactly; otherwise the string unchanged.
QString removingPrefixIfPresent(const QString& string, const QString& prefix);
QString removingSuffixIfPresent(const QString& string, const QString& suffix);

enum class TruncatePosition {
    head,   // keep the end: "…end"
    middle, // keep both ends: "sta…end"
    tail,   // keep the start: "start…"
};

// Shortens a string of more than `length` characters (grapheme clusters, so no
// surrogate pair or combining sequence is split) to `length` characters, the last
// (or first, or middle) of which is the ellipsis "…" (U+2026). Strings that fit are
// returned unchanged; a length of 0 or less gives an empty string.
QString truncated(const QString& string, qsizetype length,
                  TruncatePosition position = TruncatePosition::tail);

} // namespace ZelmorLegacy
