#include "components/integrations/DatabaseWrapperIntegrations.h"
#include "components/integrations/IntegrationsPostSyncUpdater.h"
#include "components/integrations/IntegrationsSampleDataSource.h"
#include "components/integrations/IntegrationsUpdater.h"

#include "components/database/ZelmorIntegrationsDatabaseAdapter.h"
#include "components/ui/ActivityWriter.h"
#include "components/ui/DatabaseWrapper.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

using ZelmorIntegrations::IntegrationsUpdater;

namespace {

std::shared_ptr<ZelmorUI::DatabaseWrapper> openStore()
{
    return ZelmorUI::DatabaseWrapper::open(QDir(zelmor::test::testHome()).filePath("integrations.sqlite"));
}

// An updater that answers with a prepared result.
class ScriptedUpdater : public IntegrationsUpdater {
public:
    explicit ScriptedUpdater(Result result) : IntegrationsUpdater(nullptr), m_result(std::move(result)) {}
    void updateIntegrations(const std::optional<QStringList>& identifiers, Completion completion) override
    {
        askedFor << identifiers;
        completion(m_result);
    }
    QList<std::optional<QStringList>> askedFor;

private:
    Result m_result;
};

std::optional<ZelmorUI::PostSyncUpdater::Outcome> runPostSync(ZelmorUI::PostSyncUpdater& updater)
{
    std::optional<ZelmorUI::PostSyncUpdater::Outcome> outcome;
    updater.performPostSyncUpdate([&](const ZelmorUI::PostSyncUpdater::Outcome& o) { outcome = o; });
    return outcome;
}

} // namespace

TEST(IntegrationsPostSyncUpdater, HandsTheOutcomeThroughUnchanged)
{
    auto failing =
        std::make_shared<ScriptedUpdater>(IntegrationsUpdater::Result{{}, QStringLiteral("token expired")});
    IntegrationsPostSyncUpdater withError(failing);
    const auto error = runPostSync(withError);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->succeeded());
    EXPECT_EQ(error->error, "token expired");
    ASSERT_EQ(failing->askedFor.size(), 1);
    EXPECT_EQ(failing->askedFor.first(), std::nullopt) << "all integrations";

    auto succeeding =
        std::make_shared<ScriptedUpdater>(IntegrationsUpdater::Result{{"a", "b"}, std::nullopt});
    IntegrationsPostSyncUpdater withSuccess(succeeding);
    const auto success = runPostSync(withSuccess);
    ASSERT_TRUE(success);
    EXPECT_TRUE(success->succeeded());
    EXPECT_EQ(success->value.toStringList(), QStringList({"a", "b"}));
}

TEST(DatabaseWrapperIntegrations, SetupHooksTheUpdaterIntoTheWriter)
{
    const auto wrapper = openStore();
    ZelmorUI::setupPostSyncUpdater(*wrapper);
    EXPECT_FALSE(wrapper->activityWriter()) << "nothing happens without a writer";

    auto writer = std::make_shared<ZelmorUI::ActivityWriter>();
    wrapper->setActivityWriter(writer);
    ZelmorUI::setupPostSyncUpdater(*wrapper);
    const auto first = std::dynamic_pointer_cast<IntegrationsPostSyncUpdater>(writer->postSyncUpdater());
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->integrationsUpdater());
    EXPECT_EQ(first->integrationsUpdater()->adapter()->db(), wrapper->db());
    ZelmorUI::setupPostSyncUpdater(*wrapper);
    EXPECT_NE(writer->postSyncUpdater(), first) << "an earlier hook is replaced";

    // With no integrations configured the update succeeds at once.
    const auto outcome = runPostSync(*writer->postSyncUpdater());
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->succeeded());
}

TEST(DatabaseWrapperIntegrations, SampleDataIncludesTheSampleIntegrationsOnce)
{
    const auto wrapper = openStore();
    ZelmorUI::generateAllSampleDataIfNeeded(*wrapper);
    const auto integrations = wrapper->db()->integrations();
    QStringList kinds;
    for (const auto& integration : integrations) {
        EXPECT_TRUE(integration.isSample);
        kinds << integration.descriptorIdentifier;
    }
    EXPECT_EQ(kinds, QStringList({"reminders", "screenTime", "callHistory", "webManaged"}));
    EXPECT_FALSE(wrapper->db()->projectTree().empty()) << "with the default sample data";

    ZelmorUI::generateAllSampleDataIfNeeded(*wrapper);
    EXPECT_EQ(wrapper->db()->integrations().size(), integrations.size());

    // Sample integrations have nothing to update from.
    IntegrationsUpdater updater(
        std::make_shared<ZelmorDatabase::ZelmorIntegrationsDatabaseAdapter>(wrapper->db()));
    std::optional<IntegrationsUpdater::Result> result;
    updater.updateIntegrations(std::nullopt, [&](const IntegrationsUpdater::Result& r) { result = r; });
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->succeeded());
}

TEST(IntegrationsSampleDataSource, OnlyTheKindsSwitchedOn)
{
    const auto wrapper = openStore();
    ZelmorUI::SampleDataGeneratorConfig::Integrations config;
    config.reminders = false;
    config.webManaged = false;
    wrapper->generateSampleDataIfNeeded(
        {std::make_shared<ZelmorIntegrations::IntegrationsSampleDataSource>(config)});
    QStringList kinds;
    for (const auto& integration : wrapper->db()->integrations())
        kinds << integration.descriptorIdentifier;
    EXPECT_EQ(kinds, QStringList({"screenTime", "callHistory"}));
}

TEST(IntegrationsUpdater, AConfiguredIntegrationThatCannotBeUpdatedFailsNamingIt)
{
    const auto wrapper = openStore();
    ZelmorDatabase::Integration configured;
    configured.descriptorIdentifier = QStringLiteral("reminders");
    configured.title = QStringLiteral("My Reminders");
    configured.matchKey = QStringLiteral("r1");
    QString identifier;
    wrapper->db()->mutate([&](ZelmorDatabase::DatabaseMutator& mutator) {
        identifier = ZelmorDatabase::ZelmorIntegrationsDatabaseAdapter::insertIntegration(mutator, configured)
                         .identifier;
    });

    IntegrationsUpdater updater(
        std::make_shared<ZelmorDatabase::ZelmorIntegrationsDatabaseAdapter>(wrapper->db()));
    std::optional<IntegrationsUpdater::Result> result;
    updater.updateIntegrations(std::nullopt, [&](const IntegrationsUpdater::Result& r) { result = r; });
    ASSERT_TRUE(result);
    ASSERT_FALSE(result->succeeded());
    EXPECT_TRUE(result->error->contains("My Reminders")) << result->error->toStdString();

    // Asked for other integrations only: nothing to do.
    result.reset();
    updater.updateIntegrations(QStringList{"another"},
                               [&](const IntegrationsUpdater::Result& r) { result = r; });
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->succeeded());
}
