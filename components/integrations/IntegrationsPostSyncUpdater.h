#pragma once

#include "components/ui/PostSyncUpdater.h"

#include <memory>

namespace ZelmorIntegrations {
class IntegrationsUpdater;
}

// After each sync, brings every integration up to date and hands the updater's
// outcome to the writer unchanged. Shared by the tracker and the main
// application, which both hook it into their store.
class IntegrationsPostSyncUpdater : public ZelmorUI::PostSyncUpdater {
public:
    explicit IntegrationsPostSyncUpdater(
        std::shared_ptr<ZelmorIntegrations::IntegrationsUpdater> integrationsUpdater);

    const std::shared_ptr<ZelmorIntegrations::IntegrationsUpdater>& integrationsUpdater() const
    {
        return m_integrationsUpdater;
    }

    void performPostSyncUpdate(Completion completion) override;

private:
    std::shared_ptr<ZelmorIntegrations::IntegrationsUpdater> m_integrationsUpdater;
};
