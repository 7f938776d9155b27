#pragma once

#include "components/database/DateRange.h"
#include "components/ui/ReportColumnType.h"

#include <QHashFunctions>
#include <QString>

#include <cstdint>
#include <optional>

namespace ZelmorUI {

// What makes one row of the column report: the values of the columns the report
// groups by. A field of a column the report does not group by stays empty. Two rows
// of the same group in two computations are equal, so a list keeps its selection.
// The hash is computed once, since grouping and lists look rows up by it.
class ReportRowDescriptorWithHash {
public:
    // The set of grouping columns as bits (1 << raw value).
    using ColumnMask = uint8_t;
    static constexpr ColumnMask bit(ReportColumnType type) { return ColumnMask(1u << unsigned(type)); }

    ReportRowDescriptorWithHash() : ReportRowDescriptorWithHash(0, std::nullopt, {}, {}, {}) {}
    ReportRowDescriptorWithHash(ColumnMask groupedBy, std::optional<int64_t> projectID, QString title,
                                QString notes, ZelmorDatabase::DateRange timespan);

    // The same group split by time: this descriptor (not grouped by timespan) with
    // its span. Equal to the one the constructor makes of the same values.
    ReportRowDescriptorWithHash withTimespan(const ZelmorDatabase::DateRange& timespan) const;

    ColumnMask groupedBy() const { return m_groupedBy; }
    bool isGroupedBy(ReportColumnType type) const { return m_groupedBy & bit(type); }
    const std::optional<int64_t>& projectID() const { return m_projectID; }
    const QString& title() const { return m_title; }
    const QString& notes() const { return m_notes; }
    const ZelmorDatabase::DateRange& timespan() const { return m_timespan; }
    size_t hash() const { return m_hash; }

    bool operator==(const ReportRowDescriptorWithHash& other) const
    {
        return m_hash == other.m_hash && m_groupedBy == other.m_groupedBy &&
               m_projectID == other.m_projectID && m_timespan == other.m_timespan &&
               m_title == other.m_title && m_notes == other.m_notes;
    }

private:
    static size_t timespanHash(size_t hash, const ZelmorDatabase::DateRange& timespan);

    ColumnMask m_groupedBy;
    std::optional<int64_t> m_projectID;
    QString m_title;
    QString m_notes;
    ZelmorDatabase::DateRange m_timespan;
    size_t m_hash;
};

inline size_t qHash(const ReportRowDescriptorWithHash& descriptor, size_t seed = 0) noexcept
{
    return ::qHash(descriptor.hash(), seed);
}

} // namespace ZelmorUI

template <> struct std::hash<ZelmorUI::ReportRowDescriptorWithHash> {
    size_t operator()(const ZelmorUI::ReportRowDescriptorWithHash& descriptor) const noexcept
    {
        return descriptor.hash();
    }
};
