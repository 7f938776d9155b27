#include "tests/app/shell/links/LinksFixture.h"

#include "app/shell/links/ProjectSelectionLinks.h"

#include "components/database/DatabaseMutator.h"
#include "components/database/StoreRelays.h"
#include "components/ui/CombinedGroupingListViewModel.h"
#include "components/ui/DescribeProjects.h"
#include "platform/ui/SingleInstance.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QThread>

namespace linkstest {
namespace {

using namespace std::chrono_literals;
namespace links = ProjectSelectionLinks;

QString id(const LinksTest& t, const char* title)
{
    return QString::number(t.store.projectIDs.value(QString::fromUtf8(title)));
}

// Adds a personal project of that title; the store's holder and the list follow.
void addProject(LinksTest& t, const QString& title)
{
    t.store.db->mutate([&](ZelmorDatabase::DatabaseMutator& m) {
        t.store.projectIDs.insert(
            title, m.insertProject(std::nullopt, title, std::nullopt, {}, 1, false, {}, {}).id);
    });
    // The store's holder is renewed on a background queue.
    for (int i = 0; i < 500; ++i) {
        LinksTest::drainEvents();
        const auto holder = t.store.db->relays().combinedProjectsHolder().value();
        if (holder && holder->projectWithName(title)) break;
        QThread::msleep(10);
    }
    t.store.reloadProjectModels();
}

TEST_F(LinksTest, TheLinkOfASelectionSelectsItAgain)
{
    list->select({store.project("Home"), store.project("Work")}, false);
    const QString link = links::linkToCurrentSelection();
    const QString low = std::min(id(*this, "Home").toLongLong(), id(*this, "Work").toLongLong()) ==
                                id(*this, "Home").toLongLong()
                            ? id(*this, "Home") + "/" + id(*this, "Work")
                            : id(*this, "Work") + "/" + id(*this, "Home");
    EXPECT_EQ(link, "zelmor2://selectProjects/" + low);
    EXPECT_EQ(links::titleOfCurrentSelection(),
              ZelmorUI::describeProjects(list->clickedOrSelectedItems(), true));

    list->select({store.project("Launch")}, false);
    GetURLCommand::handleURLString(link);
    EXPECT_EQ(selectedTitles(), (QStringList{"Work", "Home"}));
    // Filters and the all-activities element give no part of a link.
    list->select({list->model()->allActivitiesElement()}, false);
    EXPECT_EQ(links::linkToCurrentSelection(), "zelmor2://selectProjects");
}

TEST_F(LinksTest, PartsAreIdsOrExactNames)
{
    addProject(*this, QStringLiteral("A/B"));
    addProject(*this, QStringLiteral("+1"));
    addProject(*this, QStringLiteral("Caf\u00e9"));
    const QString design = id(*this, "Design");
    const struct {
        QString link;
        QStringList selected;
    } cases[] = {
        {"zelmor2://selectProjects/" + design, {"Design"}},
        {"zelmor2://SELECTPROJECTS/" + design, {"Design"}},
        {"zelmor2://selectProjects//" + design + "/", {"Design"}},
        {"zelmor2://selectProjects/Client%20A", {"Client A"}},
        {"zelmor2://selectProjects/Client A", {"Client A"}},
        {"zelmor2://selectProjects/" + design + "/Launch", {"Design", "Launch"}},
        {"zelmor2://selectProjects/A%2FB", {"A/B"}},
        {"zelmor2://selectProjects/A/B", {"All Activities"}},
        {"zelmor2://selectProjects/Caf%C3%A9", {"Caf\u00e9"}},
        {"zelmor2://selectProjects/%2B1", {"+1"}},
        {"zelmor2://selectProjects/home", {"All Activities"}},
        {"zelmor2://selectProjects/Home?x=1", {"All Activities"}},
        {"zelmor2://selectProjects/Home#x", {"All Activities"}},
        {"zelmor2://selectProjects/Home/Work?x=1", {"Home"}},
        {"zelmor2://selectProjects", {"All Activities"}},
        {"zelmor2://selectProjects/", {"All Activities"}},
        {"zelmor2://selectProjects/Nothing/987654", {"All Activities"}},
        {"zelmor2://selectProjects/%2B" + design, {"All Activities"}},
        {"zelmor2://selectProjects/%20" + design, {"All Activities"}},
        {"zelmor2://selectProjects/" + design + ".0", {"All Activities"}},
        {"zelmor2://selectProjects/0x" + design, {"All Activities"}},
        {"zelmor2://selectProjects/-" + design, {"All Activities"}},
        {"zelmor2://selectProjects/Robert'); DROP TABLE projects;--", {"All Activities"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        list->select({store.project("Home")}, false);
        list->outlineView()->collapseItem(store.project("Work"));
        list->outlineView()->collapseItem(store.project("Client A"));
        EXPECT_TRUE(links::handleSelectProjectsURL(c.link));
        EXPECT_EQ(selectedTitles(), c.selected);
    }
    // Ancestors were opened to show Design.
    GetURLCommand::handleURLString("zelmor2://selectProjects/" + design);
    EXPECT_TRUE(list->outlineView()->isItemExpanded(store.project("Work")));
    EXPECT_TRUE(list->outlineView()->isItemExpanded(store.project("Client A")));
    EXPECT_TRUE(store.storedProject(store.projectIDs.value("Home")).has_value());
}

TEST_F(LinksTest, OtherHostsAreLeftToTheRestOfTheChain)
{
    list->select({store.project("Home")}, false);
    for (const char* link : {"zelmor2://selectProjectsX/1", "zelmor2://showPreferencePane/general",
                             "zelmor2:selectProjects/1", "zelmor2:///selectProjects/1", "not a link"}) {
        SCOPED_TRACE(link);
        EXPECT_FALSE(links::handleSelectProjectsURL(QString::fromLatin1(link)));
    }
    EXPECT_EQ(selectedTitles(), QStringList{"Home"});
}

TEST_F(LinksTest, ThePropertiesReadTheClickedRowOutsideTheSelection)
{
    list->view()->show();
    QTest::mouseClick(list->outlineView()->viewport(), Qt::LeftButton, {},
                      list->outlineView()->rectOfRow(row("Home")).center());
    ASSERT_EQ(list->outlineView()->clickedRow(), row("Home"));
    list->select({store.project("Work"), store.project("Launch")}, false);
    EXPECT_EQ(links::linkToCurrentSelection(), "zelmor2://selectProjects/" + id(*this, "Home"));
    EXPECT_EQ(links::titleOfCurrentSelection(), QStringLiteral("Home"));
}

TEST_F(LinksTest, BeforeTheMainWindowThePropertiesAreUnknownAndLinksDoNothing)
{
    relaunch(false);
    EXPECT_EQ(links::titleOfCurrentSelection(), QStringLiteral("(Unknown)"));
    EXPECT_EQ(links::linkToCurrentSelection(), QStringLiteral("zelmor2://selectProjects"));
    list->select({store.project("Home")}, false);
    EXPECT_TRUE(links::handleSelectProjectsURL("zelmor2://selectProjects/Work"));
    pass(500ms);
    EXPECT_EQ(selectedTitles(), QStringList{"Home"});
    // Without a store, too.
    relaunch();
    ZelmorUI::DatabaseWrapper::setSharedInstance(nullptr);
    EXPECT_TRUE(links::handleSelectProjectsURL("zelmor2://selectProjects/Work"));
    EXPECT_EQ(selectedTitles(), QStringList{"Home"});
}

TEST_F(LinksTest, ALinkToAnEmptyListIsAppliedOnceWhenRowsAppear)
{
    store.projectModel->setModels({});
    ASSERT_EQ(list->outlineView()->numberOfRows(), 0);
    GetURLCommand::handleURLString("zelmor2://selectProjects/Home");
    pass(1000ms);
    store.reloadProjectModels();
    pass(150ms);
    EXPECT_EQ(selectedTitles(), QStringList{"Home"});
    list->select({store.project("Work")}, false);
    pass(6000ms);
    EXPECT_EQ(selectedTitles(), QStringList{"Work"});
}

TEST_F(LinksTest, RetriesEndAfterFiftyTries)
{
    store.projectModel->setModels({});
    GetURLCommand::handleURLString("zelmor2://selectProjects/Home");
    pass(4900ms);
    store.reloadProjectModels();
    pass(200ms);
    EXPECT_EQ(selectedTitles(), QStringList{"Home"});

    store.projectModel->setModels({});
    GetURLCommand::handleURLString("zelmor2://selectProjects/Work");
    pass(5200ms);
    store.reloadProjectModels();
    list->select({store.project("Launch")}, false);
    pass(1000ms);
    EXPECT_EQ(selectedTitles(), QStringList{"Launch"});
}

TEST_F(LinksTest, RetriesEndWhenTheWindowOrTheListGoes)
{
    store.projectModel->setModels({});
    GetURLCommand::handleURLString("zelmor2://selectProjects/Home");
    pass(300ms);
    // The window makes way for onboarding; a later window shows the same list.
    delegate->showOnboardingWindow(true, std::nullopt);
    pass(300ms);
    delegate->finishWhatsNewWindow();
    MainWindowController::LinkTargets targets;
    targets.projectListController = [this] { return list.get(); };
    ASSERT_NE(window(), nullptr);
    window()->setLinkTargets(targets);
    store.reloadProjectModels();
    list->select({store.project("Launch")}, false);
    pass(1000ms);
    EXPECT_EQ(selectedTitles(), QStringList{"Launch"});

    // The list goes; a new one never gets the old link.
    store.projectModel->setModels({});
    GetURLCommand::handleURLString("zelmor2://selectProjects/Home");
    pass(300ms);
    list = store.makeProjectList();
    pass(300ms);
    store.reloadProjectModels();
    list->select({store.project("Launch")}, false);
    pass(1000ms);
    EXPECT_EQ(selectedTitles(), QStringList{"Launch"});
}

TEST_F(LinksTest, ANewerLinkWins)
{
    store.projectModel->setModels({});
    GetURLCommand::handleURLString("zelmor2://selectProjects/Home");
    pass(250ms);
    GetURLCommand::handleURLString("zelmor2://selectProjects/Work");
    pass(250ms);
    store.reloadProjectModels();
    pass(150ms);
    EXPECT_EQ(selectedTitles(), QStringList{"Work"});
    pass(1000ms);
    EXPECT_EQ(selectedTitles(), QStringList{"Work"});

    // Also one that is applied at once.
    store.projectModel->setModels({});
    GetURLCommand::handleURLString("zelmor2://selectProjects/Home");
    pass(250ms);
    store.reloadProjectModels();
    links::handleSelectProjectsURL("zelmor2://selectProjects/Launch");
    pass(1000ms);
    EXPECT_EQ(selectedTitles(), QStringList{"Launch"});
}

TEST_F(LinksTest, ALaterStartHandsOverASelectionLink)
{
    delegate->handleInstanceMessage(
        platform::ui::InstanceMessage{{"zelmor2://selectProjects/Client%20A/" + id(*this, "Launch")}, {}});
    EXPECT_EQ(selectedTitles(), (QStringList{"Client A", "Launch"}));
}

} // namespace
} // namespace linkstest
