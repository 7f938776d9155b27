#pragma once

#include "components/ui/ReportColumnType.h"

#include "platform/ui/TableColumn.h"

#include <QByteArray>
#include <QJsonValue>
#include <QSet>

#include <optional>
#include <vector>

namespace ZelmorUI {

// One entry of the report's sort order: the column to sort by and the direction.
// Kept in the user's preferences, so its coding stays readable by every version:
// {"columnType": "duration", "descending": true}.
struct ReportColumnSortDescriptorPrototype {
    ReportColumnType columnType = ReportColumnType::duration;
    bool descending = false;

    bool operator==(const ReportColumnSortDescriptorPrototype&) const = default;

    QJsonValue toJson() const;
    // Both keys with values of their type and a known column type; keys of a later
    // version are ignored.
    static std::optional<ReportColumnSortDescriptorPrototype> fromJson(const QJsonValue& value);

    // A whole sort order as JSON text, and back. The decoder refuses as a whole
    // anything that is not a list of valid entries, or larger than any order could be.
    static QByteArray encode(const std::vector<ReportColumnSortDescriptorPrototype>& list);
    static std::optional<std::vector<ReportColumnSortDescriptorPrototype>> decode(const QByteArray& data);

    // The form table headers use: the column's identifier, ascending when not descending.
    platform::ui::SortDescriptor asSortDescriptor() const;
};

// The entries whose column is among `columnTypes`, in their order.
std::vector<ReportColumnSortDescriptorPrototype>
restrictedTo(const std::vector<ReportColumnSortDescriptorPrototype>& list,
             const QSet<ReportColumnType>& columnTypes);

} // namespace ZelmorUI
