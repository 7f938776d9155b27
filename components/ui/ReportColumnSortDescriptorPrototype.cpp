#include "components/ui/ReportColumnSortDescriptorPrototype.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ZelmorUI {

namespace {
const QString columnTypeKey = QStringLiteral("columnType");
const QString descendingKey = QStringLiteral("descending");
// A sort order names each of the five columns at most a few times; a stored value far
// beyond that is not one of ours.
constexpr qsizetype maximumEncodedSize = 64 * 1024;
} // namespace

QJsonValue ReportColumnSortDescriptorPrototype::toJson() const
{
    return QJsonObject{{columnTypeKey, rawValue(columnType)}, {descendingKey, descending}};
}

std::optional<ReportColumnSortDescriptorPrototype>
ReportColumnSortDescriptorPrototype::fromJson(const QJsonValue& value)
{
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue type = object.value(columnTypeKey);
    const QJsonValue descending = object.value(descendingKey);
    if (!type.isString() || !descending.isBool()) return std::nullopt;
    const auto columnType = reportColumnTypeFromRawValue(type.toString());
    if (!columnType) return std::nullopt;
    return ReportColumnSortDescriptorPrototype{*columnType, descending.toBool()};
}

QByteArray
ReportColumnSortDescriptorPrototype::encode(const std::vector<ReportColumnSortDescriptorPrototype>& list)
{
    QJsonArray array;
    for (const auto& entry : list)
        array.append(entry.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<std::vector<ReportColumnSortDescriptorPrototype>>
ReportColumnSortDescriptorPrototype::decode(const QByteArray& data)
{
    if (data.size() > maximumEncodedSize) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
    std::vector<ReportColumnSortDescriptorPrototype> list;
    for (const QJsonValue& value : document.array()) {
        const auto entry = fromJson(value);
        if (!entry) return std::nullopt;
        list.push_back(*entry);
    }
    return list;
}

platform::ui::SortDescriptor ReportColumnSortDescriptorPrototype::asSortDescriptor() const
{
    return {columnIdentifier(columnType), !descending};
}

std::vector<ReportColumnSortDescriptorPrototype>
restrictedTo(const std::vector<ReportColumnSortDescriptorPrototype>& list,
             const QSet<ReportColumnType>& columnTypes)
{
    std::vector<ReportColumnSortDescriptorPrototype> kept;
    for (const auto& entry : list)
        if (columnTypes.contains(entry.columnType)) kept.push_back(entry);
    return kept;
}

} // namespace ZelmorUI
