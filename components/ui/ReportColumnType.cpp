#include "components/ui/ReportColumnType.h"

namespace ZelmorUI {

namespace {
constexpr QLatin1StringView columnIdentifierPrefix("report_");
}

QString rawValue(ReportColumnType type)
{
    switch (type) {
    case ReportColumnType::duration:
        return QStringLiteral("duration");
    case ReportColumnType::project:
        return QStringLiteral("project");
    case ReportColumnType::title:
        return QStringLiteral("title");
    case ReportColumnType::notes:
        return QStringLiteral("notes");
    case ReportColumnType::timespan:
        return QStringLiteral("timespan");
    }
    return QString();
}

std::optional<ReportColumnType> reportColumnTypeFromRawValue(const QString& value)
{
    for (const ReportColumnType type : allReportColumnTypes)
        if (rawValue(type) == value) return type;
    return std::nullopt;
}

QString columnIdentifier(ReportColumnType type)
{
    return columnIdentifierPrefix + rawValue(type);
}

std::optional<ReportColumnType> reportColumnTypeFromColumnIdentifier(const QString& identifier)
{
    if (!identifier.startsWith(columnIdentifierPrefix)) return std::nullopt;
    return reportColumnTypeFromRawValue(identifier.sliced(columnIdentifierPrefix.size()));
}

} // namespace ZelmorUI
