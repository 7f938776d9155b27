#include "components/integrations/IntegrationsSampleDataSource.h"

#include "components/database/ZelmorIntegrationsDatabaseAdapter.h"

#include <QCoreApplication>

namespace ZelmorIntegrations {

namespace {

QString tr(const char* text, const char* comment)
{
    return QCoreApplication::translate("IntegrationsSampleDataSource", text, comment);
}

} // namespace

void IntegrationsSampleDataSource::generateSampleData(ZelmorDatabase::DatabaseMutator& mutator,
                                                      ZelmorUI::SampleDataContext&)
{
    struct Entry {
        bool enabled;
        QString descriptorIdentifier;
        QString title;
    };
    const Entry entries[] = {
        {m_config.reminders, remindersDescriptorIdentifier(),
         tr("Reminders", "Title of a sample integration.")},
        {m_config.screenTime, screenTimeDescriptorIdentifier(),
         tr("Screen Time", "Title of a sample integration.")},
        {m_config.callHistory, callHistoryDescriptorIdentifier(),
         tr("Call History", "Title of a sample integration.")},
        {m_config.webManaged, webManagedDescriptorIdentifier(),
         tr("Issue Tracker", "Title of a sample integration that is managed in the web application.")},
    };
    for (const Entry& entry : entries) {
        if (!entry.enabled) continue;
        ZelmorDatabase::Integration integration;
        integration.descriptorIdentifier = entry.descriptorIdentifier;
        integration.matchKey = QStringLiteral("sample-") + entry.descriptorIdentifier;
        integration.title = entry.title;
        integration.isSample = true;
        ZelmorDatabase::ZelmorIntegrationsDatabaseAdapter::insertIntegration(mutator, integration);
    }
}

} // namespace ZelmorIntegrations
