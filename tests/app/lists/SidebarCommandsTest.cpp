#include "tests/app/lists/SidebarFixture.h"

#include "components/database/BatchDeletable.h"
#include "components/database/CombinedProjectsHolder.h"
#include "components/database/DatabaseMutator.h"
#include "components/database/TeamMembershipsHolder.h"
#include "components/ui/ConfirmDeletion.h"
#include "components/ui/ProjectSelectionView.h"

#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/ScriptedAlertPresenter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QUndoStack>

using namespace sidebartest;
using ZelmorDatabase::BatchDeletable;

namespace {

struct ScriptedAlerts {
    ScriptedAlerts() { platform::ui::Alert::setPresenter(presenter); }
    ~ScriptedAlerts() { platform::ui::Alert::setPresenter(nullptr); }
    std::shared_ptr<platform::ui::ScriptedAlertPresenter> presenter =
        std::make_shared<platform::ui::ScriptedAlertPresenter>();
};

std::optional<bool> confirm(SidebarFixture& f, std::vector<BatchDeletable> deletables, QWidget* window)
{
    std::optional<bool> result;
    ZelmorUI::confirmDeletion(f.db, window, std::move(deletables), [&](bool deleted) { result = deleted; });
    zelmor::test::waitUntil([&] { return result.has_value(); });
    return result;
}

} // namespace

TEST(SidebarCommandsTest, DeletionIsConfirmedInTheWindowThenOneUndoableWrite)
{
    SidebarFixture f;
    ScriptedAlerts alerts;
    QWidget window;
    QUndoStack* undo = f.db->undoStack();
    const int64_t work = f.projectIDs.value("Work");
    const std::vector<BatchDeletable> both{
        {BatchDeletable::Kind::project, work, QStringLiteral("Work")},
        {BatchDeletable::Kind::filter, f.filterIDs.value("Docs"), QStringLiteral("Docs & more")}};

    alerts.presenter->enqueue({1, std::nullopt}); // Cancel
    EXPECT_EQ(confirm(f, both, &window), false);
    EXPECT_TRUE(f.storedProject(work).has_value());
    ASSERT_EQ(alerts.presenter->shownAlerts().size(), 1);
    EXPECT_TRUE(alerts.presenter->shownAlerts().front().messageText.contains(QStringLiteral("“Work”")));
    EXPECT_TRUE(
        alerts.presenter->shownAlerts().front().messageText.contains(QStringLiteral("“Docs & more”")));
    EXPECT_EQ(alerts.presenter->sheetWindows().front(), &window) << "modal for the window only";

    alerts.presenter->enqueue({0, std::nullopt}); // Delete
    const int steps = undo->count();
    EXPECT_EQ(confirm(f, both, &window), true);
    EXPECT_FALSE(f.storedProject(work).has_value());
    EXPECT_FALSE(f.storedProject(f.projectIDs.value("Design")).has_value()) << "with its sub-projects";
    EXPECT_FALSE(f.storedFilter(f.filterIDs.value("Docs")).has_value());
    EXPECT_EQ(undo->count(), steps + 1) << "one step";

    undo->undo();
    EXPECT_TRUE(f.storedProject(work).has_value());
    EXPECT_TRUE(f.storedProject(f.projectIDs.value("Design")).has_value());
    EXPECT_TRUE(f.storedFilter(f.filterIDs.value("Docs")).has_value());

    // A team project without the right: the store refuses, nothing goes.
    alerts.presenter->enqueue({0, std::nullopt});
    const std::vector<BatchDeletable> guarded{
        {BatchDeletable::Kind::project, f.projectIDs.value("Home"), QStringLiteral("Home")},
        {BatchDeletable::Kind::project, f.projectIDs.value("Visit"), QStringLiteral("Visit")}};
    EXPECT_EQ(confirm(f, guarded, &window), false);
    EXPECT_TRUE(f.storedProject(f.projectIDs.value("Home")).has_value());
    EXPECT_TRUE(f.storedProject(f.projectIDs.value("Visit")).has_value());
}

TEST(SidebarCommandsTest, ProjectMenuListsSpacesWithSubmenusWithoutArchivedOnes)
{
    SidebarFixture f;
    f.db->mutate([&](ZelmorDatabase::DatabaseMutator& m) {
        m.insertProject(std::nullopt, QStringLiteral("R&D"), std::nullopt, {}, 1, false, {}, {});
    });
    const auto projects = ZelmorDatabase::CombinedProjectsHolder::fetchLatest(*f.db);
    const auto memberships =
        f.db->read([](SQLite::Database& c) { return ZelmorDatabase::TeamMembershipsHolder::fetch(c); });
    platform::ui::Menu menu;
    ZelmorUI::ProjectSelectionView::addProjects(menu, *projects, memberships.get(), QStringLiteral("pick:"));

    QStringList titles;
    for (platform::ui::MenuItem* item : menu.items())
        titles << (item->isSeparatorItem() ? QStringLiteral("-") : item->title());
    EXPECT_EQ(titles, (QStringList{"No Project", "-", "My Projects", "Work", "Home", "R&D", "-", "Crew",
                                   "Launch", "-", "Guests", "Visit"}));
    EXPECT_EQ(menu.items().front()->tag(), ZelmorUI::ProjectSelectionView::noProjectTag);
    EXPECT_FALSE(menu.items().front()->representedObject().isValid()) << "no id for no project";

    platform::ui::MenuItem* work = menu.itemWithTag(f.projectIDs.value("Work"));
    ASSERT_TRUE(work && work->submenu());
    EXPECT_EQ(work->representedObject().toLongLong(), f.projectIDs.value("Work"));
    QStringList below;
    for (platform::ui::MenuItem* item : work->submenu()->items())
        below << (item->isSeparatorItem() ? QStringLiteral("-") : item->title());
    EXPECT_EQ(below, (QStringList{"Work", "-", "Client A"})) << "no archived Old";
    EXPECT_TRUE(work->submenu()->itemWithTag(f.projectIDs.value("Client A"))->submenu());

    // '&' is a letter here, not a mnemonic.
    bool escaped = false;
    for (QAction* action : menu.qMenu()->actions())
        escaped |= action->text() == QStringLiteral("R&&D");
    EXPECT_TRUE(escaped);
}
