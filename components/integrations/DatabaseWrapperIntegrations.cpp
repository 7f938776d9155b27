#include "components/integrations/DatabaseWrapperIntegrations.h"

#include "components/integrations/IntegrationsPostSyncUpdater.h"
#include "components/integrations/IntegrationsSampleDataSource.h"
#include "components/integrations/IntegrationsUpdater.h"

#include "components/database/StoreError.h"
#include "components/database/ZelmorIntegrationsDatabaseAdapter.h"
#include "components/ui/ActivityWriter.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/SampleDataGenerator.h"
#include "components/ui/SampleDataGeneratorConfig.h"

namespace ZelmorUI {

void setupPostSyncUpdater(DatabaseWrapper& wrapper)
{
    const auto writer = wrapper.activityWriter();
    if (!writer) return;
    auto adapter = std::make_shared<ZelmorDatabase::ZelmorIntegrationsDatabaseAdapter>(wrapper.db());
    auto updater = std::make_shared<ZelmorIntegrations::IntegrationsUpdater>(std::move(adapter));
    writer->setPostSyncUpdater(std::make_shared<IntegrationsPostSyncUpdater>(std::move(updater)));
}

void generateAllSampleDataIfNeeded(DatabaseWrapper& wrapper)
{
    SampleDataSources sources = SampleDataGenerator::defaultSampleDataSources();
    sources.append(std::make_shared<ZelmorIntegrations::IntegrationsSampleDataSource>(
        sampleDataGeneratorConfig().integrations));
    try {
        wrapper.generateSampleDataIfNeeded(sources);
    } catch (const ZelmorDatabase::StoreError&) {
        // Dropped on purpose; the store has been left as it was.
    }
}

} // namespace ZelmorUI
