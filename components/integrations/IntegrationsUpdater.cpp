#include "components/integrations/IntegrationsUpdater.h"

#include "components/database/StoreError.h"
#include "components/database/ZelmorIntegrationsDatabaseAdapter.h"

#include <QCoreApplication>

namespace ZelmorIntegrations {

IntegrationsUpdater::IntegrationsUpdater(
    std::shared_ptr<ZelmorDatabase::ZelmorIntegrationsDatabaseAdapter> adapter)
    : m_adapter(std::move(adapter))
{
}

IntegrationsUpdater::~IntegrationsUpdater() = default;

void IntegrationsUpdater::updateIntegrations(const std::optional<QStringList>& identifiers,
                                             Completion completion)
{
    Result result;
    std::vector<ZelmorDatabase::Integration> integrations;
    try {
        if (m_adapter) integrations = m_adapter->integrations();
    } catch (const ZelmorDatabase::StoreError& error) {
        result.error = error.logText();
    }

    QStringList cannotUpdate;
    if (!result.error) {
        for (const auto& integration : integrations) {
            if (identifiers && !identifiers->contains(integration.identifier)) continue;
            if (integration.isSample) continue;
            cannotUpdate << QStringLiteral("%1 (%2)").arg(integration.title,
                                                          integration.descriptorIdentifier);
        }
    }
    if (!cannotUpdate.isEmpty())
        result.error = QCoreApplication::translate(
                           "IntegrationsUpdater", "These integrations cannot be updated on this computer: %1",
                           "Error of an integrations update; %1 lists the integrations.")
                           .arg(cannotUpdate.join(QStringLiteral(", ")));
    if (completion) completion(result);
}

} // namespace ZelmorIntegrations
