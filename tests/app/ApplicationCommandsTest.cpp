#include "tests/app/AppDelegateTestSupport.h"

#include "app/preferences/IntegrationsPreferencesViewController.h"
#include "app/preferences/PlaceholderPreferencePane.h"
#include "app/preferences/PreferencesWindowControllerWithUndo.h"
#include "app/preferences/SyncPreferencesController.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/NewsletterOnboardingController.h"
#include "components/ui/SupportRequests.h"
#include "components/ui/UpdateHandler.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

using apptest::AppDelegateTest;
using apptest::tracker;
using platform::ui::MenuItem;

namespace {

struct FakeUpdater : ZelmorUI::UpdateHandler::Updater {
    bool canCheck = true;
    int checks = 0;
    int backgroundChecks = 0;
    bool canCheckForUpdates() const override { return canCheck; }
    void checkForUpdates() override { ++checks; }
    void checkForUpdatesInBackground() override { ++backgroundChecks; }
};

// Restores the update handler's shipped state (no updater, no user interface).
struct UpdateHandlerScope {
    ~UpdateHandlerScope()
    {
        ZelmorUI::UpdateHandler::sharedInstance().setUpdater(nullptr);
        ZelmorUI::UpdateHandler::sharedInstance().setUserDriver(nullptr);
    }
};

int filterCount(ZelmorDatabase::PotentiallyMutableDatabase& db)
{
    return db.read([](SQLite::Database& c) { return c.execAndGet("SELECT count(*) FROM filters").getInt(); });
}

} // namespace

struct ApplicationCommandsTest : AppDelegateTest {
    void SetUp() override
    {
        ZelmorLegacy::MainAppPreferences::sharedInstance().setOnboardingHasCompleted(true);
        ZelmorLegacy::MainAppPreferences::sharedInstance().setRunCount(3);
    }

    MenuItem* item(const QString& action) { return delegate->mainMenu().itemWithAction(action); }
    // Validation as the menu runs it before it shows.
    bool validate(const QString& action)
    {
        MenuItem* found = item(action);
        EXPECT_NE(found, nullptr) << action.toStdString();
        return found && application->validateMenuItem(*found);
    }

    void openStore()
    {
        fakes.database =
            ZelmorUI::DatabaseWrapper::open(zelmor::test::testHome() + QStringLiteral("/data/Zelmor.sqlite"));
    }

    // A backup the store wrote, holding one filter the target does not have.
    QString writeBackup(const QString& name)
    {
        auto source = ZelmorDatabase::PotentiallyMutableDatabase::open(zelmor::test::testHome() +
                                                                       QStringLiteral("/data/Source.sqlite"));
        source->mutate([](ZelmorDatabase::DatabaseMutator& m) {
            m.insertFilter(QStringLiteral("Evenings"), std::nullopt, false, {});
        });
        const QString path = zelmor::test::testHome() + QLatin1Char('/') + name;
        source->writeBackup(path);
        return path;
    }

    const ZelmorLegacy::AnalyticsWrapper::Event* importEvent() const
    {
        return event(QStringLiteral("AppDelegate.ZelmorsImporter.importFromPackage"));
    }
};

TEST_F(ApplicationCommandsTest, StartTrackerIsOfferedOnlyWithoutACurrentTracker)
{
    fakes.helpers = {tracker(10)};
    fakes.versions[10] = QStringLiteral("1.9");
    launch();
    EXPECT_TRUE(validate(QStringLiteral("startHelper:")));
    fakes.helpers.append(tracker(11));
    fakes.versions[11] = QStringLiteral("2.0.0");
    EXPECT_FALSE(validate(QStringLiteral("startHelper:")));

    const int starts = fakes.starts;
    delegate->perform(QStringLiteral("startHelper:"), nullptr);
    EXPECT_EQ(fakes.starts, starts + 1);
}

TEST_F(ApplicationCommandsTest, UpdateItemFollowsTheUpdaterAndItsInterface)
{
    UpdateHandlerScope scope;
    launch();
    auto& updates = ZelmorUI::UpdateHandler::sharedInstance();
    // As shipped: no updater, no interface.
    EXPECT_FALSE(validate(QStringLiteral("checkForUpdates:")));
    EXPECT_TRUE(item(QStringLiteral("checkForUpdates:"))->isHidden());

    auto updater = std::make_shared<FakeUpdater>();
    updates.setUpdater(updater);
    updates.setUserDriver(std::make_shared<ZelmorUI::UpdateHandler::UserDriver>());
    EXPECT_TRUE(validate(QStringLiteral("checkForUpdates:")));
    EXPECT_FALSE(item(QStringLiteral("checkForUpdates:"))->isHidden());
    updater->canCheck = false;
    EXPECT_FALSE(validate(QStringLiteral("checkForUpdates:")));

    delegate->perform(QStringLiteral("checkForUpdates:"), nullptr);
    EXPECT_EQ(updater->checks, 1);
}

TEST_F(ApplicationCommandsTest, OnboardingItemsAreDisabledWhileSuchAWindowShows)
{
    launch();
    EXPECT_TRUE(validate(QStringLiteral("showOnboarding:")));
    delegate->perform(QStringLiteral("showOnboarding:"), nullptr);
    EXPECT_FALSE(validate(QStringLiteral("showOnboarding:")));
    EXPECT_FALSE(validate(QStringLiteral("showNewsletterSignupForm:")));
    EXPECT_TRUE(validate(QStringLiteral("showSyncLoginForm:")));
}

TEST_F(ApplicationCommandsTest, WebHelpItemsShowOnceValidatedAndOpenTheirPages)
{
    launch();
    for (const auto& [action, path] :
         {std::pair{"showWebAppHelp:", "/appHelp/webApp"}, std::pair{"showWebAPIHelp:", "/appHelp/webAPI"},
          std::pair{"showZapierHelp:", "/appHelp/zapier"}}) {
        const QString name = QString::fromLatin1(action);
        EXPECT_TRUE(item(name)->isHidden());
        EXPECT_TRUE(validate(name));
        EXPECT_FALSE(item(name)->isHidden());
        delegate->perform(name, nullptr);
        ASSERT_FALSE(opened->openedUrls.isEmpty());
        EXPECT_EQ(opened->openedUrls.last().scheme(), QStringLiteral("https"));
        EXPECT_EQ(opened->openedUrls.last().path(), QString::fromLatin1(path));
    }
    delegate->perform(QStringLiteral("openWebsite:"), nullptr);
    EXPECT_EQ(opened->openedUrls.last().query(),
              QStringLiteral("utm_source=app&utm_campaign=openWebsite&utm_medium=link"));
    delegate->perform(QStringLiteral("showHelp:"), nullptr);
    EXPECT_EQ(opened->openedUrls.last().query(),
              QStringLiteral("utm_source=app&utm_campaign=showHelp&utm_medium=link"));
}

TEST_F(ApplicationCommandsTest, SupportRequestChecksForUpdatesFirstUnlessTurnedOff)
{
    UpdateHandlerScope scope;
    auto updater = std::make_shared<FakeUpdater>();
    ZelmorUI::UpdateHandler::sharedInstance().setUpdater(updater);
    launch();
    const QString folder = ZelmorUI::SupportRequests::defaultDirectory();
    ASSERT_TRUE(folder.startsWith(zelmor::test::testRoot()));

    delegate->perform(QStringLiteral("contactSupport:"), nullptr);
    EXPECT_EQ(updater->backgroundChecks, 1);
    EXPECT_TRUE(eventNames().contains(QStringLiteral("AppDelegate.createSupportRequest")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

    ZelmorLegacy::MainAppPreferences::sharedInstance().setBool(
        true, QStringLiteral("AppDelegate.doNotCheckForUpdatesWhenContactingSupport"));
    delegate->perform(QStringLiteral("contactSupport:"), nullptr);
    EXPECT_EQ(updater->backgroundChecks, 1);
    EXPECT_EQ(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
}

TEST_F(ApplicationCommandsTest, OnlyTheFirstBackupAmongTheOpenedFilesIsImported)
{
    openStore();
    launch();
    const QString first = writeBackup(QStringLiteral("first.zelmorsbackup"));
    const QString second = writeBackup(QStringLiteral("second.zelmorsbackup"));
    const int before = filterCount(*fakes.database->db());
    delegate->applicationOpenFiles({zelmor::test::testHome() + QStringLiteral("/notes.txt"), first, second});

    EXPECT_EQ(filterCount(*fakes.database->db()), before + 1);
    ASSERT_EQ(alerts->shownAlerts().size(), 1);
    EXPECT_EQ(alerts->shownAlerts().front().messageText, QStringLiteral("Data Imported"));
    EXPECT_EQ(alerts->shownAlerts().front().informativeText,
              QStringLiteral("Your Zelmors backup has been imported successfully."));
    ASSERT_NE(importEvent(), nullptr);
    EXPECT_EQ(importEvent()->attributes.value(QStringLiteral("success")), QVariant(true));
    EXPECT_EQ(eventNames().count(QStringLiteral("AppDelegate.ZelmorsImporter.importFromPackage")), 1);
}

TEST_F(ApplicationCommandsTest, FilesThatAreNoBackupsDoNothing)
{
    openStore();
    launch();
    delegate->applicationOpenFiles({});
    delegate->applicationOpenFiles({zelmor::test::testHome() + QStringLiteral("/report.csv")});
    EXPECT_EQ(importEvent(), nullptr);
    EXPECT_TRUE(alerts->shownAlerts().isEmpty());
}

TEST_F(ApplicationCommandsTest, ACraftedBackupChangesNothingAndItsErrorIsShown)
{
    openStore();
    launch();
    const QString crafted = zelmor::test::testHome() + QStringLiteral("/crafted.zelmorsbackup");
    QFile file(crafted);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    static const char bytes[] = "SQLite format 3\0 this is not a store'); DROP TABLE filters; --";
    file.write(bytes, sizeof bytes - 1);
    file.close();

    const int before = filterCount(*fakes.database->db());
    delegate->applicationOpenFiles({crafted});
    EXPECT_EQ(filterCount(*fakes.database->db()), before);
    ASSERT_EQ(alerts->shownAlerts().size(), 1);
    EXPECT_EQ(alerts->shownAlerts().front().alertStyle, platform::ui::Alert::Style::critical);
    EXPECT_NE(alerts->shownAlerts().front().messageText, QStringLiteral("Data Imported"));
    ASSERT_NE(importEvent(), nullptr);
    EXPECT_EQ(importEvent()->attributes.value(QStringLiteral("success")), QVariant(false));
}

TEST_F(ApplicationCommandsTest, WithoutAStoreNothingIsImportedAndSuccessHasNoValue)
{
    launch();
    delegate->applicationOpenFiles({writeBackup(QStringLiteral("b.zelmorsbackup"))});
    ASSERT_NE(importEvent(), nullptr);
    ASSERT_TRUE(importEvent()->attributes.contains(QStringLiteral("success")));
    EXPECT_FALSE(importEvent()->attributes.value(QStringLiteral("success")).isValid());
    EXPECT_TRUE(alerts->shownAlerts().isEmpty());
}

TEST_F(ApplicationCommandsTest, PreferencesWindowHasTheEightPanesInOrder)
{
    launch();
    delegate->perform(QStringLiteral("showPreferences:"), nullptr);
    auto& controller = delegate->preferencesController();
    ASSERT_TRUE(controller.window()->isVisible());

    const QStringList identifiers{QStringLiteral("general"),    QStringLiteral("menuItem"),
                                  QStringLiteral("advanced"),   QStringLiteral("integrations"),
                                  QStringLiteral("calendar"),   QStringLiteral("projectRuleOrder"),
                                  QStringLiteral("exclusions"), QStringLiteral("sync")};
    const QStringList titles{QStringLiteral("General"),    QStringLiteral("Tracking"),
                             QStringLiteral("Advanced"),   QStringLiteral("Integrations"),
                             QStringLiteral("Calendar"),   QStringLiteral("Rule Order"),
                             QStringLiteral("Exclusions"), QStringLiteral("Account")};
    const QList<platform::ui::ViewController*> panes = controller.panes();
    ASSERT_EQ(panes.size(), 8);
    for (int i = 0; i < 8; ++i) {
        auto* pane = dynamic_cast<PlaceholderPreferencePane*>(panes[i]);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->preferenceIdentifier(),
                  QStringLiteral("info.vantorex.Zelmor2.preferences.") + identifiers[i]);
        EXPECT_EQ(pane->preferenceTitle(), titles[i]);
        EXPECT_FALSE(pane->preferenceIcon().isNull()) << i;
    }
    // Without a store the panes that need one say so.
    for (int i : {5, 6, 7})
        EXPECT_NE(dynamic_cast<PlaceholderPreferencePane*>(panes[i])->placeholderText(),
                  dynamic_cast<PlaceholderPreferencePane*>(panes[0])->placeholderText());

    // Shown again: the same panes.
    controller.window()->close();
    delegate->perform(QStringLiteral("showPreferences:"), nullptr);
    EXPECT_EQ(delegate->preferencesController().panes(), panes);
}

TEST_F(ApplicationCommandsTest, PaneByClassAndTheIntegrationsPane)
{
    launch();
    IntegrationsPreferencesViewController* pane = delegate->showIntegrationsPreferencePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(delegate->preferencesController().selectedPaneIdentifier(), pane->preferenceIdentifier());
    EXPECT_TRUE(delegate->preferencesController().window()->isVisible());
    pane->showIntegration(QStringLiteral("reminders"));
    EXPECT_EQ(pane->shownIntegrationDescriptor(), QStringLiteral("reminders"));

    auto* account = delegate->showPreferencePane<SyncPreferencesController>();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(delegate->preferencesController().selectedPaneIdentifier(),
              QStringLiteral("info.vantorex.Zelmor2.preferences.sync"));
    // The Account pane's sign-in opens the sign-in form.
    account->signIn();
    ASSERT_NE(onboarding(), nullptr);
    EXPECT_EQ(onboarding()->viewControllers().size(), 1);
    // A class that is no pane of the window selects nothing.
    EXPECT_EQ(delegate->showPreferencePane<ZelmorUI::NewsletterOnboardingController>(), nullptr);
}

TEST_F(ApplicationCommandsTest, MenuBarOfTheMainWindowAndItsEditingCommands)
{
    launch();
    auto* window = qobject_cast<QMainWindow*>(delegate->mainWindowController()->window());
    ASSERT_NE(window, nullptr);
    QStringList titles;
    for (QAction* action : window->menuBar()->actions())
        titles.append(action->text());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Zelmor"), QStringLiteral("Edit"), QStringLiteral("Timer"),
                                   QStringLiteral("View"), QStringLiteral("Date"), QStringLiteral("Help")}));

    MenuItem* preferences = item(QStringLiteral("showPreferences:"));
    EXPECT_EQ(preferences->keyEquivalent(), QStringLiteral(","));
    EXPECT_EQ(preferences->keyEquivalentModifierMask(), Qt::ControlModifier);
    EXPECT_EQ(item(QStringLiteral("terminate:"))->keyEquivalent(), QStringLiteral("Q"));
    for (const char* action : {"undo:", "redo:", "cut:", "copy:", "paste:", "delete:", "selectAll:"})
        EXPECT_NE(item(QString::fromLatin1(action)), nullptr) << action;

    // Editing commands go to the focused field through the responder chain.
    // Inside the window's content, which stays: the window's controllers hold it.
    auto* field = new QLineEdit(QStringLiteral("some text"), window->centralWidget());
    window->show();
    window->activateWindow();
    field->setFocus();
    drainEvents();
    if (QApplication::focusWidget() != field) GTEST_SKIP() << "no focus on this platform";
    EXPECT_TRUE(validate(QStringLiteral("selectAll:")));
    item(QStringLiteral("selectAll:"))->menu()->performActionForItem(item(QStringLiteral("selectAll:")));
    EXPECT_EQ(field->selectedText(), QStringLiteral("some text"));
    // Nothing typed yet: nothing to undo in the field.
    EXPECT_FALSE(validate(QStringLiteral("undo:")));
}

TEST_F(ApplicationCommandsTest, AboutShowsTheCreditsInThePalettesColour)
{
    launch();
    delegate->perform(QStringLiteral("showAboutPanel:"), nullptr);
    QWidget* about = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("AboutPanel") && widget->isVisible()) about = widget;
    ASSERT_NE(about, nullptr);
    auto* credits = about->findChild<QTextBrowser*>(QStringLiteral("credits"));
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(credits->toPlainText().contains(QStringLiteral("Qt")));
    const QColor text = about->palette().color(QPalette::WindowText);
    for (QTextBlock block = credits->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            EXPECT_EQ(it.fragment().charFormat().foreground().color(), text);

    // Asked again: the same window.
    delegate->perform(QStringLiteral("showAboutPanel:"), nullptr);
    int shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        shown += widget->objectName() == QStringLiteral("AboutPanel") && widget->isVisible();
    EXPECT_EQ(shown, 1);
}

TEST_F(ApplicationCommandsTest, PreferencesUndoReachesTheStoresHistory)
{
    launch();
    ZelmorUI::DatabaseWrapper::setSharedInstance(nullptr);
    EXPECT_EQ(delegate->preferencesController().windowWillReturnUndoManager(), nullptr);

    openStore();
    ZelmorUI::DatabaseWrapper::setSharedInstance(fakes.database);
    EXPECT_EQ(delegate->preferencesController().windowWillReturnUndoManager(),
              fakes.database->db()->undoStack());
    ZelmorUI::DatabaseWrapper::setSharedInstance(nullptr);
}
