#include "components/ui/FlatAppActivityGroupingMode.h"

#include <QCoreApplication>

namespace ZelmorUI {

QString title(FlatAppActivityGroupingMode mode)
{
    const char* comment = "Title of a list of recorded activities grouped one way.";
    switch (mode) {
    case FlatAppActivityGroupingMode::application:
        return QCoreApplication::translate("FlatAppActivityGroupingMode", "Applications", comment);
    case FlatAppActivityGroupingMode::title:
        return QCoreApplication::translate("FlatAppActivityGroupingMode", "Titles", comment);
    case FlatAppActivityGroupingMode::keyword:
        return QCoreApplication::translate("FlatAppActivityGroupingMode", "Keywords", comment);
    case FlatAppActivityGroupingMode::location:
        return QCoreApplication::translate("FlatAppActivityGroupingMode", "Websites and Folders", comment);
    }
    return {};
}

QString textualForm(FlatAppActivityGroupingMode mode)
{
    switch (mode) {
    case FlatAppActivityGroupingMode::application:
        return QStringLiteral("application");
    case FlatAppActivityGroupingMode::title:
        return QStringLiteral("title");
    case FlatAppActivityGroupingMode::keyword:
        return QStringLiteral("keyword");
    case FlatAppActivityGroupingMode::location:
        return QStringLiteral("location");
    }
    return {};
}

QString FlatAppActivityGroupingModeNodeType::plainString() const
{
    if (kind == Kind::application && !displayName.isEmpty()) return displayName;
    if (kind == Kind::privateActivities)
        return QCoreApplication::translate(
            "FlatAppActivityGroupingMode", "Private",
            "Row of a list that stands for activities recorded in private windows.");
    return value;
}

} // namespace ZelmorUI
