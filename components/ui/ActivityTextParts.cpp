#include "components/ui/ActivityTextParts.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace ZelmorUI {

std::optional<QString> titleOf(const ZelmorDatabase::AppActivity& activity)
{
    if (activity.isPrivate) return std::nullopt;
    if (activity.windowTitle && !activity.windowTitle->isEmpty()) return activity.windowTitle;
    if (activity.documentTitle && !activity.documentTitle->isEmpty()) return activity.documentTitle;
    return std::nullopt;
}

std::optional<QString> locationOf(const ZelmorDatabase::AppActivity& activity)
{
    if (activity.isPrivate || !activity.path || activity.path->isEmpty()) return std::nullopt;
    const QString& path = *activity.path;
    if (path.startsWith(QLatin1Char('/'))) {
        const QString folder = QFileInfo(path).path();
        return folder.isEmpty() ? std::nullopt : std::optional(folder);
    }
    const QUrl url(path, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    if (url.isLocalFile()) {
        const QString folder = QFileInfo(url.toLocalFile()).path();
        return folder.isEmpty() ? std::nullopt : std::optional(folder);
    }
    QString host = url.host().toLower();
    if (host.startsWith(QLatin1String("www."))) host = host.mid(4);
    if (host.isEmpty()) return std::nullopt;
    return host;
}

QStringList keywordsOf(const QString& text, const QStringList& ignoredKeywords)
{
    QSet<QString> ignored;
    for (const QString& keyword : ignoredKeywords)
        ignored.insert(keyword.toLower());
    QStringList words;
    QSet<QString> seen;
    QString word;
    const auto flush = [&]() {
        if (word.size() >= 3) {
            const QString lower = word.toLower();
            if (!ignored.contains(lower) && !seen.contains(lower)) {
                seen.insert(lower);
                words << lower;
            }
        }
        word.clear();
    };
    for (const QChar c : text) {
        if (c.isLetterOrNumber() || c.isMark())
            word += c;
        else
            flush();
    }
    flush();
    return words;
}

using ZelmorDatabase::Predicate;

Predicate applicationRule(const QString& identifier)
{
    return Predicate::comparison(Predicate::Field::application, Predicate::Operator::equals, identifier);
}

Predicate titleRule(const QString& title)
{
    return Predicate::comparison(Predicate::Field::title, Predicate::Operator::equals, title);
}

Predicate keywordRule(const QString& keyword)
{
    return Predicate::comparison(Predicate::Field::title, Predicate::Operator::contains, keyword,
                                 {true, true});
}

Predicate locationRule(const QString& location)
{
    // Folders are what locationOf() gives for documents; anything else is a host.
    if (location.startsWith(QLatin1Char('/')))
        return Predicate::anyOf(
            {Predicate::comparison(Predicate::Field::pathOrURL, Predicate::Operator::beginsWith,
                                   location.endsWith(QLatin1Char('/')) ? location
                                                                       : location + QLatin1Char('/')),
             Predicate::comparison(Predicate::Field::pathOrURL, Predicate::Operator::beginsWith,
                                   QStringLiteral("file://") + location + QLatin1Char('/'))});
    return Predicate::anyOf(
        {Predicate::comparison(Predicate::Field::host, Predicate::Operator::equals, location, {true, false}),
         Predicate::comparison(Predicate::Field::host, Predicate::Operator::endsWith,
                               QLatin1Char('.') + location, {true, false})});
}

} // namespace ZelmorUI
