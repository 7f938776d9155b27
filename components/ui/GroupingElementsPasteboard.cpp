#include "components/ui/GroupingElementsPasteboard.h"

#include "platform/ui/Pasteboard.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

namespace ZelmorUI {

const QString GroupingElementsPasteboard::type = QStringLiteral("application/x-zelmor-grouping-elements");

namespace {

const QString kVersionKey = QStringLiteral("version");
const QString kElementsKey = QStringLiteral("elements");
const QString kKindKey = QStringLiteral("kind");
const QString kIdKey = QStringLiteral("id");

QString kindName(GroupingElementsPasteboard::Entry::Kind kind)
{
    return kind == GroupingElementsPasteboard::Entry::Kind::project ? QStringLiteral("project")
                                                                    : QStringLiteral("filter");
}

bool hasExactlyKeys(const QCborMap& map, std::initializer_list<QString> keys)
{
    if (map.size() != qsizetype(keys.size())) return false;
    for (const QString& key : keys)
        if (!map.contains(key)) return false;
    return true;
}

} // namespace

QByteArray GroupingElementsPasteboard::encode(const std::vector<Entry>& entries)
{
    QCborArray elements;
    for (const Entry& entry : entries)
        elements.append(QCborMap{{kKindKey, kindName(entry.kind)}, {kIdKey, qint64(entry.id)}});
    return QCborValue(QCborMap{{kVersionKey, version}, {kElementsKey, elements}}).toCbor();
}

std::optional<std::vector<GroupingElementsPasteboard::Entry>>
GroupingElementsPasteboard::decode(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > maximumSize) return std::nullopt;
    QCborParserError error;
    const QCborValue root = QCborValue::fromCbor(bytes, &error);
    // Trailing bytes after the value are as wrong as a broken value.
    if (error.error != QCborError::NoError || error.offset != bytes.size() || !root.isMap())
        return std::nullopt;
    const QCborMap map = root.toMap();
    if (!hasExactlyKeys(map, {kVersionKey, kElementsKey})) return std::nullopt;
    const QCborValue versionValue = map.value(kVersionKey);
    if (!versionValue.isInteger() || versionValue.toInteger() != version) return std::nullopt;
    const QCborValue elementsValue = map.value(kElementsKey);
    if (!elementsValue.isArray()) return std::nullopt;
    const QCborArray elements = elementsValue.toArray();
    if (elements.isEmpty() || elements.size() > maximumElementCount) return std::nullopt;

    std::vector<Entry> entries;
    entries.reserve(size_t(elements.size()));
    for (const QCborValue& value : elements) {
        if (!value.isMap()) return std::nullopt;
        const QCborMap element = value.toMap();
        if (!hasExactlyKeys(element, {kKindKey, kIdKey})) return std::nullopt;
        const QCborValue kind = element.value(kKindKey);
        const QCborValue id = element.value(kIdKey);
        if (!kind.isString() || !id.isInteger()) return std::nullopt;
        Entry entry;
        if (kind.toString() == QLatin1String("project"))
            entry.kind = Entry::Kind::project;
        else if (kind.toString() == QLatin1String("filter"))
            entry.kind = Entry::Kind::filter;
        else
            return std::nullopt;
        entry.id = id.toInteger();
        entries.push_back(entry);
    }
    return entries;
}

void GroupingElementsPasteboard::registerType()
{
    if (platform::ui::Pasteboard::isRegisteredType(type)) return;
    platform::ui::Pasteboard::registerType(type, maximumSize,
                                           [](const QByteArray& bytes) { return decode(bytes).has_value(); });
}

bool GroupingElementsPasteboard::write(const std::vector<Entry>& entries,
                                       platform::ui::Pasteboard& pasteboard)
{
    registerType();
    if (entries.empty() || entries.size() > size_t(maximumElementCount)) return false;
    return pasteboard.setData(type, encode(entries));
}

std::optional<std::vector<GroupingElementsPasteboard::Entry>>
GroupingElementsPasteboard::read(const platform::ui::Pasteboard& pasteboard)
{
    registerType();
    const std::optional<QByteArray> bytes = pasteboard.data(type);
    if (!bytes) return std::nullopt;
    return decode(*bytes);
}

} // namespace ZelmorUI
