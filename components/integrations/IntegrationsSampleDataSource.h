#pragma once

#include "components/ui/SampleDataGeneratorConfig.h"
#include "components/ui/SampleDataSource.h"

namespace ZelmorIntegrations {

// Sample integrations for a new store: one of each kind the configuration
// switches on, marked as sample data.
class IntegrationsSampleDataSource : public ZelmorUI::SampleDataSource {
public:
    // The descriptor identifiers of the sample integrations.
    static QString remindersDescriptorIdentifier() { return QStringLiteral("reminders"); }
    static QString screenTimeDescriptorIdentifier() { return QStringLiteral("screenTime"); }
    static QString callHistoryDescriptorIdentifier() { return QStringLiteral("callHistory"); }
    static QString webManagedDescriptorIdentifier() { return QStringLiteral("webManaged"); }

    explicit IntegrationsSampleDataSource(ZelmorUI::SampleDataGeneratorConfig::Integrations config)
        : m_config(config)
    {
    }

    void generateSampleData(ZelmorDatabase::DatabaseMutator& mutator,
                            ZelmorUI::SampleDataContext& context) override;

private:
    ZelmorUI::SampleDataGeneratorConfig::Integrations m_config;
};

} // namespace ZelmorIntegrations
