#include "app/preferences/CalendarPreferencesViewController.h"

#include <QCoreApplication>

QString CalendarPreferencesViewController::preferenceTitle() const
{
    return QCoreApplication::translate("CalendarPreferencesViewController", "Calendar",
                                       "Title of the Calendar preferences pane.");
}
