#include "app/preferences/IntegrationsPreferencesViewController.h"

#include <QCoreApplication>

QString IntegrationsPreferencesViewController::preferenceTitle() const
{
    return QCoreApplication::translate("IntegrationsPreferencesViewController", "Integrations",
                                       "Title of the Integrations preferences pane.");
}

void IntegrationsPreferencesViewController::showIntegration(const QString& descriptor)
{
    m_descriptor = descriptor;
}
