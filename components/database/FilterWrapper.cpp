#include "components/database/FilterWrapper.h"

#include <QCoreApplication>

namespace ZelmorDatabase {

QString FilterWrapper::filtersButtonTitle()
{
    return QCoreApplication::translate("FilterWrapper", "Filters",
                                       "Title of the filter button while no single filter is selected.");
}

} // namespace ZelmorDatabase
