#include "app/preferences/AdvancedPreferencesViewController.h"

#include <QCoreApplication>

QString AdvancedPreferencesViewController::preferenceTitle() const
{
    return QCoreApplication::translate("AdvancedPreferencesViewController", "Advanced",
                                       "Title of the advanced preferences.");
}
