#include "app/preferences/MenuItemPreferencesViewController.h"

#include <QCoreApplication>

QString MenuItemPreferencesViewController::preferenceTitle() const
{
    return QCoreApplication::translate("MenuItemPreferencesViewController", "Tracking",
                                       "Title of the Tracking preferences.");
}
