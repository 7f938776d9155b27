#include "components/ui/TimeGroupingMode.h"

#include <QCoreApplication>

namespace ZelmorUI {

QString title(TimeGroupingMode mode)
{
    constexpr const char* comment = "One possible date range option";
    switch (mode) {
    case TimeGroupingMode::hour:
        return QCoreApplication::translate("TimeGroupingMode", "Hour", comment);
    case TimeGroupingMode::day:
        return QCoreApplication::translate("TimeGroupingMode", "Day", comment);
    case TimeGroupingMode::week:
        return QCoreApplication::translate("TimeGroupingMode", "Week", comment);
    case TimeGroupingMode::month:
        return QCoreApplication::translate("TimeGroupingMode", "Month", comment);
    case TimeGroupingMode::year:
        return QCoreApplication::translate("TimeGroupingMode", "Year", comment);
    }
    return {};
}

QString shortTitle(TimeGroupingMode mode)
{
    constexpr const char* comment =
        "A calendar unit inside a sentence, e.g. the 'day' of '5h per day' or 'Time per day'.";
    switch (mode) {
    case TimeGroupingMode::hour:
        return QCoreApplication::translate("TimeGroupingMode", "hour", comment);
    case TimeGroupingMode::day:
        return QCoreApplication::translate("TimeGroupingMode", "day", comment);
    case TimeGroupingMode::week:
        return QCoreApplication::translate("TimeGroupingMode", "week", comment);
    case TimeGroupingMode::month:
        return QCoreApplication::translate("TimeGroupingMode", "month", comment);
    case TimeGroupingMode::year:
        return QCoreApplication::translate("TimeGroupingMode", "year", comment);
    }
    return {};
}

} // namespace ZelmorUI
