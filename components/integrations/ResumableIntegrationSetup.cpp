#include "components/integrations/ResumableIntegrationSetup.h"

namespace ZelmorIntegrations {

bool ResumableIntegrationSetup::hasPendingResumableIntegration()
{
    return false;
}

std::optional<ResumableIntegrationSetup::Effect>
ResumableIntegrationSetup::process(ZelmorDatabase::PotentiallyMutableDatabase&)
{
    return std::nullopt;
}

} // namespace ZelmorIntegrations
