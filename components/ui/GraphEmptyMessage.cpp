#include "components/ui/GraphEmptyMessage.h"

#include <QCoreApplication>

namespace ZelmorUI {

QString GraphEmptyMessage::noData()
{
    return QCoreApplication::translate(
        "GraphEmptyMessage", "No Data",
        "Shown in place of a chart or metric when the date range holds no tracked time.");
}

} // namespace ZelmorUI
