#pragma once

#include <QHashFunctions>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace ZelmorUI {

// The columns of the column report, in the order of their raw values. The raw
// values are stored in the user's sort order, so they never change.
enum class ReportColumnType : uint8_t {
    duration,
    project,
    title,
    notes,
    timespan,
};

inline constexpr std::array<ReportColumnType, 5> allReportColumnTypes{
    ReportColumnType::duration, ReportColumnType::project, ReportColumnType::title, ReportColumnType::notes,
    ReportColumnType::timespan};

// "duration", "project", "title", "notes", "timespan".
QString rawValue(ReportColumnType type);
std::optional<ReportColumnType> reportColumnTypeFromRawValue(const QString& rawValue);

// The identifier of the type's table column: "report_" and the raw value.
QString columnIdentifier(ReportColumnType type);
// The type whose table column has this identifier; none for any other column.
std::optional<ReportColumnType> reportColumnTypeFromColumnIdentifier(const QString& identifier);

inline size_t qHash(ReportColumnType type, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(type), seed);
}

} // namespace ZelmorUI
