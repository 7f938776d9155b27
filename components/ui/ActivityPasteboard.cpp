#include "components/ui/ActivityPasteboard.h"

#include "components/database/PasteboardIDWrapper.h"
#include "components/ui/ActivityHolder.h"
#include "components/ui/ActivityListDisplayable.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Pasteboard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <mutex>

namespace ZelmorUI {

using platform::ui::Pasteboard;

const QString ActivityPasteboard::activitiesType = QStringLiteral("application/x-zelmor-activities");
const QString ActivityPasteboard::predicateType = QStringLiteral("application/x-zelmor-predicate");

namespace {

const QString versionKey = QStringLiteral("version");
const QString activitiesKey = QStringLiteral("activities");
const QString kindKey = QStringLiteral("kind");
const QString idKey = QStringLiteral("id");

QString kindName(ActivityType kind)
{
    return kind == ActivityType::timeEntry ? QStringLiteral("timeEntry")
                                           : QStringLiteral("applicationActivity");
}

std::optional<ActivityType> kindNamed(const QString& name)
{
    if (name == QLatin1String("applicationActivity")) return ActivityType::applicationActivity;
    if (name == QLatin1String("timeEntry")) return ActivityType::timeEntry;
    return std::nullopt;
}

// A positive decimal id without sign, spaces or leading zeros that fits 64 bits.
std::optional<int64_t> parseID(const QString& text)
{
    if (text.isEmpty() || text.size() > 19 || text.front() == u'0') return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value <= 0) return std::nullopt;
    return value;
}

} // namespace

void ActivityPasteboard::registerTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Pasteboard::registerType(activitiesType, maximumSize,
                                 [](const QByteArray& bytes) { return readActivities(bytes).has_value(); });
        Pasteboard::registerType(predicateType, maximumSize,
                                 [](const QByteArray& bytes) { return readPredicate(bytes).has_value(); });
        // The marker of rows this application put there: a label, never proof.
        if (!Pasteboard::isRegisteredType(QString::fromLatin1(ZelmorDatabase::kPasteboardSourceType)))
            Pasteboard::registerType(QString::fromLatin1(ZelmorDatabase::kPasteboardSourceType), 256,
                                     Pasteboard::isValidUtf8);
        Pasteboard::setMaximumSize(Pasteboard::plainTextType, maximumSize);
        Pasteboard::setMaximumSize(Pasteboard::urlListType, maximumSize);
    });
}

QByteArray ActivityPasteboard::encodeActivities(const std::vector<ActivityReference>& activities)
{
    QJsonArray entries;
    for (const ActivityReference& activity : activities)
        entries.append(
            QJsonObject{{kindKey, kindName(activity.kind)}, {idKey, QString::number(activity.id)}});
    return QJsonDocument(QJsonObject{{versionKey, formatVersion}, {activitiesKey, entries}})
        .toJson(QJsonDocument::Compact);
}

std::optional<std::vector<ActivityReference>> ActivityPasteboard::readActivities(const QByteArray& bytes)
{
    if (bytes.size() > maximumSize) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    if (object.size() != 2) return std::nullopt;
    const QJsonValue version = object.value(versionKey);
    if (!version.isDouble() || version.toDouble() != formatVersion) return std::nullopt;
    const QJsonValue list = object.value(activitiesKey);
    if (!list.isArray()) return std::nullopt;
    const QJsonArray entries = list.toArray();
    std::vector<ActivityReference> activities;
    activities.reserve(static_cast<size_t>(entries.size()));
    for (const QJsonValue& value : entries) {
        if (!value.isObject()) return std::nullopt;
        const QJsonObject entry = value.toObject();
        if (entry.size() != 2 || !entry.value(kindKey).isString() || !entry.value(idKey).isString())
            return std::nullopt;
        const std::optional<ActivityType> kind = kindNamed(entry.value(kindKey).toString());
        const std::optional<int64_t> id = parseID(entry.value(idKey).toString());
        if (!kind || !id) return std::nullopt;
        activities.push_back({*kind, *id});
    }
    return activities;
}

QByteArray ActivityPasteboard::encodePredicate(const ZelmorDatabase::Predicate& predicate)
{
    return predicate.toJSON().toUtf8();
}

std::optional<ZelmorDatabase::Predicate> ActivityPasteboard::readPredicate(const QByteArray& bytes)
{
    if (bytes.size() > maximumSize || !Pasteboard::isValidUtf8(bytes)) return std::nullopt;
    try {
        return ZelmorDatabase::Predicate::fromJSON(QString::fromUtf8(bytes));
    } catch (const ZelmorDatabase::PredicateError&) {
        return std::nullopt;
    }
}

std::optional<QString> ActivityPasteboard::readPlainText(const QByteArray& bytes)
{
    if (bytes.size() > maximumSize || !Pasteboard::isValidUtf8(bytes)) return std::nullopt;
    return QString::fromUtf8(bytes);
}

std::optional<QList<QUrl>> ActivityPasteboard::readUrlList(const QByteArray& bytes)
{
    if (bytes.size() > maximumSize) return std::nullopt;
    return Pasteboard::parseUrlList(bytes);
}

bool ActivityPasteboard::write(const Contents& contents, Pasteboard& pasteboard)
{
    registerTypes();
    bool wrote = false;
    auto add = [&](const QString& type, const QByteArray& bytes) {
        if (bytes.size() > maximumSize) {
            qCWarning(lcZelmor) << "Not copying" << type << "of" << bytes.size() << "bytes: above the limit";
            return;
        }
        wrote = pasteboard.setData(type, bytes) || wrote;
    };
    if (!contents.text.isEmpty()) add(Pasteboard::plainTextType, contents.text.toUtf8());
    if (!contents.urls.isEmpty()) {
        QByteArray list;
        for (const QUrl& url : contents.urls)
            if (url.isValid() && !url.isRelative()) list += url.toEncoded() + "\r\n";
        if (!list.isEmpty()) add(Pasteboard::urlListType, list);
    }
    if (!contents.activities.empty()) add(activitiesType, encodeActivities(contents.activities));
    if (contents.predicate) add(predicateType, encodePredicate(*contents.predicate));
    return wrote;
}

ActivityPasteboard::Contents ActivityPasteboard::read(const Pasteboard& pasteboard)
{
    registerTypes();
    Contents contents;
    if (const std::optional<QByteArray> bytes = pasteboard.data(Pasteboard::plainTextType))
        contents.text = readPlainText(*bytes).value_or(QString());
    if (const std::optional<QByteArray> bytes = pasteboard.data(Pasteboard::urlListType))
        contents.urls = readUrlList(*bytes).value_or(QList<QUrl>());
    if (const std::optional<QByteArray> bytes = pasteboard.data(activitiesType))
        contents.activities = readActivities(*bytes).value_or(std::vector<ActivityReference>());
    if (const std::optional<QByteArray> bytes = pasteboard.data(predicateType))
        contents.predicate = readPredicate(*bytes);
    return contents;
}

namespace {

// The document or page of an activity as a URL: an absolute path or an address
// with a scheme; anything else is left out.
std::optional<QUrl> urlOfPath(const QString& path)
{
    if (path.startsWith(QLatin1Char('/'))) return QUrl::fromLocalFile(path);
    const QUrl url(path, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return std::nullopt;
    return url;
}

} // namespace

ActivityPasteboard::Contents
ActivityPasteboard::contentsForItems(const std::vector<const ActivityListDisplayable*>& items)
{
    Contents contents;
    contents.text = plainTextForItems(items);
    QSet<QUrl> seenUrls;
    QSet<std::pair<int, int64_t>> seenActivities;
    std::vector<ZelmorDatabase::Predicate> predicates;
    for (const ActivityListDisplayable* item : items) {
        if (!item) continue;
        for (const PasteboardWritableWrappable& object : item->pasteboardObjects()) {
            if (const auto* predicate = std::get_if<ZelmorDatabase::Predicate>(&object)) {
                predicates.push_back(*predicate);
                continue;
            }
            const ActivityWrapper& wrapper = std::get<ActivityWrapper>(object);
            const ActivityType kind =
                wrapper.isAppActivity() ? ActivityType::applicationActivity : ActivityType::timeEntry;
            if (!seenActivities.contains({int(kind), wrapper.id()})) {
                seenActivities.insert({int(kind), wrapper.id()});
                contents.activities.push_back({kind, wrapper.id()});
            }
            const auto* app = wrapper.appActivity();
            if (!app || app->activity.isPrivate || !app->activity.path) continue;
            if (const std::optional<QUrl> url = urlOfPath(*app->activity.path);
                url && !seenUrls.contains(*url)) {
                seenUrls.insert(*url);
                contents.urls.append(*url);
            }
        }
    }
    contents.predicate = ZelmorDatabase::mergeAsOrPredicate(
        predicates, ZelmorDatabase::OptimizationLevel::flattenAndDeduplicate);
    return contents;
}

bool ActivityPasteboard::writeItems(const std::vector<const ActivityListDisplayable*>& items,
                                    platform::ui::Pasteboard& pasteboard)
{
    return write(contentsForItems(items), pasteboard);
}

} // namespace ZelmorUI
