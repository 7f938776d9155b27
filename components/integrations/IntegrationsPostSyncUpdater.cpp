#include "components/integrations/IntegrationsPostSyncUpdater.h"

#include "components/integrations/IntegrationsUpdater.h"

IntegrationsPostSyncUpdater::IntegrationsPostSyncUpdater(
    std::shared_ptr<ZelmorIntegrations::IntegrationsUpdater> integrationsUpdater)
    : m_integrationsUpdater(std::move(integrationsUpdater))
{
}

void IntegrationsPostSyncUpdater::performPostSyncUpdate(Completion completion)
{
    if (!m_integrationsUpdater) {
        if (completion) completion({});
        return;
    }
    m_integrationsUpdater->updateIntegrations(
        std::nullopt, [completion](const ZelmorIntegrations::IntegrationsUpdater::Result& result) {
            if (completion) completion({QVariant(result.updatedIdentifiers), result.error});
        });
}
