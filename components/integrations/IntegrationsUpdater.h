#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace ZelmorDatabase {
class ZelmorIntegrationsDatabaseAdapter;
}

namespace ZelmorIntegrations {

// Brings the store's integrations up to date with their sources.
class IntegrationsUpdater {
public:
    struct Result {
        QStringList updatedIdentifiers; // on success
        std::optional<QString> error;   // the failure's description; none on success
        bool succeeded() const { return !error.has_value(); }
    };
    using Completion = std::function<void(const Result& result)>;

    explicit IntegrationsUpdater(std::shared_ptr<ZelmorDatabase::ZelmorIntegrationsDatabaseAdapter> adapter);
    virtual ~IntegrationsUpdater();

    const std::shared_ptr<ZelmorDatabase::ZelmorIntegrationsDatabaseAdapter>& adapter() const
    {
        return m_adapter;
    }

    // Updates the integrations with the given identifiers (none: all of them) and
    // calls `completion` once, on the calling thread. Sample integrations have no
    // source and are left alone; with nothing to update it succeeds at once. No
    // kind of integration can be updated on this computer yet, so any other one
    // makes the update fail, naming it.
    virtual void updateIntegrations(const std::optional<QStringList>& identifiers, Completion completion);

private:
    std::shared_ptr<ZelmorDatabase::ZelmorIntegrationsDatabaseAdapter> m_adapter;
};

} // namespace ZelmorIntegrations
