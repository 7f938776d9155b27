#include "components/legacy/StringFunctions.h"

#include "platform/foundation/Log.h"

#include <QMutex>
#include <QSet>
#include <QTextBoundaryFinder>

namespace ZelmorLegacy {

namespace {

constexpr auto kUnicode = QRegularExpression::UseUnicodePropertiesOption;

QRegularExpression withUnicode(const QRegularExpression& expression)
{
    if (expression.patternOptions().testFlag(kUnicode)) return expression;
    QRegularExpression copy(expression);
    copy.setPatternOptions(expression.patternOptions() | kUnicode);
    return copy;
}

// A broken pattern is usually a constant or a setting, seen on every sample: say
// so once rather than flooding the log.
bool usable(const QRegularExpression& expression)
{
    if (expression.isValid()) return true;
    static QMutex mutex;
    static QSet<QString> reported;
    QMutexLocker locker(&mutex);
    if (!reported.contains(expression.pattern())) {
        reported.insert(expression.pattern());
        qCWarning(lcZelmor).noquote()
            << "Invalid regular expression" << expression.pattern() << "-" << expression.errorString()
            << "at offset" << expression.patternErrorOffset();
    }
    return false;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

void appendExpanded(QString& out, const QRegularExpressionMatch& match, int captureCount,
                    const QString& withTemplate)
{
    const qsizetype size = withTemplate.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = withTemplate.at(i);
        if (c == QLatin1Char('\\') && i + 1 < size) {
            out += withTemplate.at(++i);
        } else if (c == QLatin1Char('$') && i + 1 < size && isAsciiDigit(withTemplate.at(i + 1))) {
            int group = withTemplate.at(++i).unicode() - '0';
            while (i + 1 < size && isAsciiDigit(withTemplate.at(i + 1))) {
                const int longer = group * 10 + (withTemplate.at(i + 1).unicode() - '0');
                if (longer > captureCount) break;
                group = longer;
                ++i;
            }
            if (group <= captureCount) out += match.captured(group);
        } else {
            out += c;
        }
    }
}

} // namespace

QRegularExpression regularExpression(const QString& pattern, QRegularExpression::PatternOptions options)
{
    return QRegularExpression(pattern, options | kUnicode);
}

std::optional<QRegularExpressionMatch> firstMatch(const QString& string, const QRegularExpression& expression,
                                                  QRegularExpression::MatchOptions options)
{
    const QRegularExpression unicode = withUnicode(expression);
    if (!usable(unicode)) return std::nullopt;
    QRegularExpressionMatch match = unicode.match(string, 0, QRegularExpression::NormalMatch, options);
    if (!match.hasMatch()) return std::nullopt;
    return match;
}

std::optional<QRegularExpressionMatch> firstMatch(const QString& string, const QString& pattern,
                                                  QRegularExpression::PatternOptions options)
{
    return firstMatch(string, regularExpression(pattern, options));
}

bool matches(const QString& string, const QRegularExpression& expression,
             QRegularExpression::MatchOptions options)
{
    return firstMatch(string, expression, options).has_value();
}

bool matches(const QString& string, const QString& pattern, QRegularExpression::PatternOptions options)
{
    return firstMatch(string, pattern, options).has_value();
}

QList<QRegularExpressionMatch> allMatches(const QString& string, const QRegularExpression& expression,
                                          QRegularExpression::MatchOptions options)
{
    const QRegularExpression unicode = withUnicode(expression);
    QList<QRegularExpressionMatch> result;
    if (!usable(unicode)) return result;
    auto it = unicode.globalMatch(string, 0, QRegularExpression::NormalMatch, options);
    while (it.hasNext())
        result.append(it.next());
    return result;
}

QList<QRegularExpressionMatch> allMatches(const QString& string, const QString& pattern,
                                          QRegularExpression::PatternOptions options)
{
    return allMatches(string, regularExpression(pattern, options));
}

QString replacing(const QString& string, const QRegularExpression& expression,
                  QRegularExpression::MatchOptions options, const QString& withTemplate)
{
    const QRegularExpression unicode = withUnicode(expression);
    if (!usable(unicode)) return string;
    const int captureCount = unicode.captureCount();
    QString result;
    qsizetype copied = 0;
    auto it = unicode.globalMatch(string, 0, QRegularExpression::NormalMatch, options);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(string).mid(copied, match.capturedStart() - copied);
        appendExpanded(result, match, captureCount, withTemplate);
        copied = match.capturedEnd();
    }
    result += QStringView(string).mid(copied);
    return result;
}

QString replacing(const QString& string, const QString& pattern, QRegularExpression::PatternOptions options,
                  const QString& withTemplate)
{
    return replacing(string, regularExpression(pattern, options), QRegularExpression::NoMatchOption,
                     withTemplate);
}

QString removingPrefixIfPresent(const QString& string, const QString& prefix)
{
    return string.startsWith(prefix) ? string.mid(prefix.size()) : string;
}

QString removingSuffixIfPresent(const QString& string, const QString& suffix)
{
    return string.endsWith(suffix) ? string.chopped(suffix.size()) : string;
}

QString truncated(const QString& string, qsizetype length, TruncatePosition position)
{
    if (length <= 0) return QString();
    if (string.size() <= length) return string; // never more characters than code units

    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, string);
    for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary())
        boundaries.append(at);
    const qsizetype count = boundaries.size() - 1;
    if (count <= length) return string;

    const QString ellipsis(QChar(0x2026));
    const qsizetype keep = length - 1;
    switch (position) {
    case TruncatePosition::head:
        return ellipsis + QStringView(string).mid(boundaries.at(count - keep));
    case TruncatePosition::middle: {
        const qsizetype front = (keep + 1) / 2;
        const qsizetype back = keep - front;
        return QStringView(string).left(boundaries.at(front)) + ellipsis +
               QStringView(string).mid(boundaries.at(count - back));
    }
    case TruncatePosition::tail:
        break;
    }
    return QStringView(string).left(boundaries.at(keep)) + ellipsis;
}

} // namespace ZelmorLegacy
