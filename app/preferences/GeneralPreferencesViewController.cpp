#include "app/preferences/GeneralPreferencesViewController.h"

#include <QCoreApplication>

QString GeneralPreferencesViewController::preferenceTitle() const
{
    return QCoreApplication::translate("GeneralPreferencesViewController", "General",
                                       "Title of the General preferences pane.");
}
