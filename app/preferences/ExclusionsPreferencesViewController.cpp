#include "app/preferences/ExclusionsPreferencesViewController.h"

#include <QCoreApplication>

QString ExclusionsPreferencesViewController::preferenceTitle() const
{
    return QCoreApplication::translate("ExclusionsPreferencesViewController", "Exclusions",
                                       "Title of the exclusion list preferences pane.");
}
