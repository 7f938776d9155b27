#include "app/preferences/ProjectRuleOrderViewController.h"

#include <QCoreApplication>

QString ProjectRuleOrderViewController::preferenceTitle() const
{
    return QCoreApplication::translate("ProjectRuleOrderViewController", "Rule Order",
                                       "Title of the preferences pane to reorder rules.");
}
