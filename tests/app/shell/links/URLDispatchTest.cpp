#include "tests/app/shell/links/LinksFixture.h"

#include "app/preferences/IntegrationsPreferencesViewController.h"
#include "app/preferences/PreferencesWindowControllerWithUndo.h"
#include "app/shell/MainWindowDateRange.h"

#include "components/legacy/MainAppPreferences.h"
#include "components/ui/TimeRecapNotifier.h"
#include "components/ui/URLHandler.h"

#include <gtest/gtest.h>

namespace linkstest {
namespace {

using platform::ui::DateRange;

struct PaneCase {
    const char* link;
    const char* pane; // "" nothing shown
    const char* integration = nullptr;
};

TEST_F(LinksTest, PaneLinksOpenOnlyTheNamesOfTheTableOnTheRawString)
{
    const PaneCase cases[] = {
        {"Zelmor2://showPreferencePane/general", ""},
        {"zelmor2:showPreferencePane/general", ""},
        {"zelmor2:/showPreferencePane/general", ""},
        {"zelmor2://showpreferencepane/general", ""},
        {"zelmor2://showPreferencePane/", ""},
        {"zelmor2://showPreferencePane", ""},
        {"zelmor2://showPreferencePane/General", ""},
        {"zelmor2://showPreferencePane/general?tab=1", ""},
        {"zelmor2://showPreferencePane/general#top", ""},
        {"zelmor2://showPreferencePane/%67eneral", ""},
        {"zelmor2://showPreferencePane/general/more", "GeneralPreferencesViewController"},
        {"zelmor2://showPreferencePane/general", "GeneralPreferencesViewController"},
        {"zelmor2://showPreferencePane/menuItem", "MenuItemPreferencesViewController"},
        {"zelmor2://showPreferencePane/tracking", "MenuItemPreferencesViewController"},
        {"zelmor2://showPreferencePane/advanced", "AdvancedPreferencesViewController"},
        {"zelmor2://showPreferencePane/calendar", "CalendarPreferencesViewController"},
        {"zelmor2://showPreferencePane/ruleOrder", "ProjectRuleOrderViewController"},
        {"zelmor2://showPreferencePane/accessibility", "ExclusionsPreferencesViewController"},
        {"zelmor2://showPreferencePane/exclusions", "ExclusionsPreferencesViewController"},
        {"zelmor2://showPreferencePane/sync", "SyncPreferencesController"},
        {"zelmor2://showPreferencePane/integrations", "IntegrationsPreferencesViewController"},
        {"zelmor2://showPreferencePane/integrations/com.apple.ScreenTime",
         "IntegrationsPreferencesViewController", "com.apple.ScreenTime"},
        {"zelmor2://showPreferencePane/integrations/com.apple.Reminders/more",
         "IntegrationsPreferencesViewController", "com.apple.Reminders"},
        {"zelmor2://showPreferencePane/integrations/com.apple.CallHistory",
         "IntegrationsPreferencesViewController", "com.apple.CallHistory"},
        {"zelmor2://showPreferencePane/integrations/com.apple.screentime",
         "IntegrationsPreferencesViewController"},
        {"zelmor2://showPreferencePane/integrations/com.apple.ScreenTime?x",
         "IntegrationsPreferencesViewController"},
        {"zelmor2://showPreferencePane/integrations/", "IntegrationsPreferencesViewController"},
    };
    for (const PaneCase& c : cases) {
        SCOPED_TRACE(c.link);
        relaunch();
        const QStringList selectedBefore = selectedTitles();
        GetURLCommand::handleURLString(QString::fromUtf8(c.link));
        EXPECT_EQ(shownPane(), QString::fromLatin1(c.pane));
        for (platform::ui::ViewController* pane : delegate->preferencesControllerPanes())
            if (auto* integrations = qobject_cast<IntegrationsPreferencesViewController*>(pane)) {
                EXPECT_EQ(integrations->shownIntegrationDescriptor(),
                          c.integration ? std::optional<QString>(QString::fromLatin1(c.integration))
                                        : std::nullopt);
            }
        // Nothing else of the chain took it.
        EXPECT_EQ(selectedTitles(), selectedBefore);
        EXPECT_TRUE(edited.empty());
        EXPECT_EQ(onboarding(), nullptr);
    }
}

TEST_F(LinksTest, TheURLHandlerSeesEveryLinkFirstAndALinkItTakesGoesNoFurther)
{
    QStringList seen;
    ZelmorUI::URLHandler::setHandlerForTesting(
        [&](const QString& link, ZelmorUI::URLHandler::Environment environment) {
            EXPECT_EQ(environment, ZelmorUI::URLHandler::Environment::mainApplication);
            seen.append(link);
            return link.endsWith(QStringLiteral("general"));
        });
    GetURLCommand::handleURLString(QStringLiteral("zelmor2://showPreferencePane/general"));
    EXPECT_EQ(shownPane(), QString());
    GetURLCommand::handleURLString(QStringLiteral("zelmor2://showPreferencePane/advanced"));
    EXPECT_EQ(shownPane(), QStringLiteral("AdvancedPreferencesViewController"));
    // Only links of the scheme reach it.
    GetURLCommand::handleURLString(QStringLiteral("https://example.com/general"));
    ZelmorUI::URLHandler::setHandlerForTesting({});
    EXPECT_EQ(seen,
              (QStringList{"zelmor2://showPreferencePane/general", "zelmor2://showPreferencePane/advanced"}));
    // The real handler takes nothing.
    EXPECT_FALSE(ZelmorUI::URLHandler::handle(QStringLiteral("zelmor2://showRecap"),
                                              ZelmorUI::URLHandler::Environment::mainApplication));
}

TEST_F(LinksTest, TheRecapLinkNeedsARecapPeriodAndOpensThePreviousOne)
{
    auto& recap = ZelmorUI::TimeRecapNotifier::sharedInstance();
    picker->setDateRange(DateRange::relative(0, DateRange::Unit::month, 0));
    recap.setNotificationFrequency(std::nullopt);
    GetURLCommand::handleURLString(ZelmorUI::TimeRecapNotifier::showRecapURL());
    // Not taken, and nothing later takes it either.
    EXPECT_FALSE(MainWindowDateRange::dateRangeRequestedByURL());
    EXPECT_EQ(picker->dateRange(), DateRange::relative(0, DateRange::Unit::month, 0));
    EXPECT_EQ(shownPane(), QString());
    EXPECT_TRUE(layoutsSelected.isEmpty());

    ZelmorLegacy::MainAppPreferences::sharedInstance().setHourShift(4);
    picker->setHourShift(4);
    recap.setNotificationFrequency(DateRange::Unit::week);
    GetURLCommand::handleURLString(ZelmorUI::TimeRecapNotifier::showRecapURL());
    EXPECT_TRUE(MainWindowDateRange::dateRangeRequestedByURL());
    EXPECT_EQ(picker->dateRange(), DateRange::relative(-1, DateRange::Unit::week, 4));

    // Before a window (or without a picker) only the flag is set, for the window to come.
    MainWindowDateRange::dateRangeRequestedByURL() = false;
    relaunch(false);
    GetURLCommand::handleURLString(ZelmorUI::TimeRecapNotifier::showRecapURL());
    EXPECT_TRUE(MainWindowDateRange::dateRangeRequestedByURL());
    // A link that only begins like it is another link.
    MainWindowDateRange::dateRangeRequestedByURL() = false;
    GetURLCommand::handleURLString(ZelmorUI::TimeRecapNotifier::showRecapURL() + QStringLiteral("/x"));
    EXPECT_FALSE(MainWindowDateRange::dateRangeRequestedByURL());
    recap.setNotificationFrequency(std::nullopt);
    ZelmorLegacy::MainAppPreferences::sharedInstance().setHourShift(0);
}

TEST_F(LinksTest, TheScreenTimeLinkShowsTodayOnTheFirstGroupingOfTheActivitiesPage)
{
    const QString link = QStringLiteral("zelmor2://showScreenTime");
    picker->setDateRange(DateRange::relative(-1, DateRange::Unit::year, 0));
    GetURLCommand::handleURLString(link);
    EXPECT_TRUE(MainWindowDateRange::dateRangeRequestedByURL());
    EXPECT_EQ(picker->dateRange(), DateRange::relative(0, DateRange::Unit::day, 0));
    EXPECT_EQ(layoutsSelected, QList<int>{0});
    EXPECT_EQ(segment->selectedSegment(), 0);
    EXPECT_EQ(segmentActions, QList<int>{0});

    // Without a picker the page and the grouping are still chosen.
    relaunch(true, false);
    GetURLCommand::handleURLString(link);
    EXPECT_EQ(layoutsSelected, QList<int>{0});
    EXPECT_EQ(segmentActions, QList<int>{0});

    // Without a window only the flag is set.
    MainWindowDateRange::dateRangeRequestedByURL() = false;
    relaunch(false);
    GetURLCommand::handleURLString(link);
    EXPECT_TRUE(MainWindowDateRange::dateRangeRequestedByURL());
    EXPECT_TRUE(layoutsSelected.isEmpty());
}

TEST_F(LinksTest, EditLinksTakeOnlyStrictIdsAndOnlyOpenTheEditor)
{
    const std::pair<const char*, std::optional<int64_t>> cases[] = {
        {"zelmor2://editTimeEntry/7", 7},
        {"zelmor2://EditTimeEntry/7", 7},
        {"zelmor2://editTimeEntry/007", 7},
        {"zelmor2://editTimeEntry/9223372036854775807", INT64_MAX},
        {"zelmor2://editTimeEntry/9223372036854775808", std::nullopt},
        {"zelmor2://editTimeEntry/00000000000000000001", std::nullopt},
        {"zelmor2://editTimeEntry/+7", std::nullopt},
        {"zelmor2://editTimeEntry/-7", std::nullopt},
        {"zelmor2://editTimeEntry/%207", std::nullopt},
        // An encoded unreserved character is the same link (RFC 3986).
        {"zelmor2://editTimeEntry/%37", 7},
        {"zelmor2://editTimeEntry/7.0", std::nullopt},
        {"zelmor2://editTimeEntry/0x7", std::nullopt},
        {"zelmor2://editTimeEntry/\xd9\xa7", std::nullopt},     // ARABIC-INDIC DIGIT SEVEN
        {"zelmor2://editTimeEntry/\xef\xbc\x97", std::nullopt}, // FULLWIDTH DIGIT SEVEN
        {"zelmor2://editTimeEntry/", std::nullopt},
        {"zelmor2://editTimeEntry/7/8", std::nullopt},
        {"zelmor2://editTimeEntry/7/", std::nullopt},
        {"zelmor2://editTimeEntry/7?save=1", std::nullopt},
        {"zelmor2://editTimeEntry/7#x", std::nullopt},
        {"zelmor2://user@editTimeEntry/7", std::nullopt},
        {"zelmor2://editTimeEntry:80/7", std::nullopt},
    };
    for (const auto& [link, id] : cases) {
        SCOPED_TRACE(link);
        edited.clear();
        GetURLCommand::handleURLString(QString::fromUtf8(link));
        EXPECT_EQ(edited, id ? std::vector<int64_t>{*id} : std::vector<int64_t>{});
    }
    // No window, no editor.
    relaunch(false);
    GetURLCommand::handleURLString(QStringLiteral("zelmor2://editTimeEntry/7"));
    EXPECT_TRUE(edited.empty());
}

TEST_F(LinksTest, OnboardingLinksOpenItOnceWithItsCloseButton)
{
    GetURLCommand::handleURLString(QStringLiteral("zelmor2://showOnboarding"));
    drainEvents();
    auto* shown = onboarding();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(window(), nullptr);
    GetURLCommand::handleURLString(QStringLiteral("zelmor2://showOnboarding/again"));
    drainEvents();
    EXPECT_EQ(onboarding(), shown);
    // Not of the scheme as written.
    relaunch();
    GetURLCommand::handleURLString(QStringLiteral("ZELMOR2://showOnboarding"));
    drainEvents();
    EXPECT_EQ(onboarding(), nullptr);
}

TEST_F(LinksTest, LinksOverEightKibibytesAreDropped)
{
    const QString pane = QStringLiteral("zelmor2://showPreferencePane/general/");
    GetURLCommand::handleURLString(pane + QString(GetURLCommand::kMaximumLinkBytes - pane.size() + 1, 'x'));
    EXPECT_EQ(shownPane(), QString());
    // Bytes count, not characters.
    GetURLCommand::handleURLString(
        pane + QString((GetURLCommand::kMaximumLinkBytes - pane.size()) / 2 + 1, QChar(0xe9)));
    EXPECT_EQ(shownPane(), QString());
    GetURLCommand::handleURLString(pane + QString(GetURLCommand::kMaximumLinkBytes - pane.size(), 'x'));
    EXPECT_EQ(shownPane(), QStringLiteral("GeneralPreferencesViewController"));
}

TEST_F(LinksTest, TheScriptCommandTakesOnlyText)
{
    GetURLCommand(QVariant(42)).performDefaultImplementation();
    GetURLCommand(QVariant(QByteArray("zelmor2://showPreferencePane/general")))
        .performDefaultImplementation();
    GetURLCommand(QVariant()).performDefaultImplementation();
    EXPECT_EQ(shownPane(), QString());
    GetURLCommand(QVariant(QStringLiteral("zelmor2://showPreferencePane/general")))
        .performDefaultImplementation();
    EXPECT_EQ(shownPane(), QStringLiteral("GeneralPreferencesViewController"));
}

TEST_F(LinksTest, TheDelegateOffersScriptingOnceLaunchHasFinished)
{
    int registrations = 0;
    AppDelegate::Seams seams = fakes.seams();
    seams.registerScriptingInterface = [&] { ++registrations; };
    delegate = std::make_unique<AppDelegate>(std::move(seams));
    application->setDelegate(delegate.get());
    delegate->awakeFromNib();
    delegate->applicationWillFinishLaunching(*application);
    EXPECT_EQ(registrations, 0);
    delegate->applicationDidFinishLaunching(*application);
    EXPECT_EQ(registrations, 1);
}

} // namespace
} // namespace linkstest
