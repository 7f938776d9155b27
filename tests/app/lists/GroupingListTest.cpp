#include "tests/app/lists/SidebarFixture.h"

#include "components/database/DatabaseMutator.h"
#include "components/database/PasteboardIDWrapper.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/legacy/ZRBadgeOutlineViewRowView.h"
#include "components/legacy/ZRPlusOutlineViewRowView.h"
#include "components/ui/ActivityPasteboard.h"
#include "components/ui/DescribeProjects.h"
#include "components/ui/GroupingElementsPasteboard.h"
#include "components/ui/GroupingListDropPayload.h"
#include "components/ui/HintCriteria.h"
#include "components/ui/HintQueue.h"
#include "components/ui/VirtualGroupingListElement.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/rx/VirtualTimeScheduler.h"
#include "platform/ui/KeyboardState.h"
#include "platform/ui/Pasteboard.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QSignalSpy>

using namespace sidebartest;
using ZelmorUI::GroupingElementsPasteboard;
using ZelmorUI::GroupingListElement;
using Entry = GroupingElementsPasteboard::Entry;

namespace {

QStringList titlesOfRows(GroupingListViewController& list)
{
    QStringList titles;
    BadgeOutlineView* outline = list.outlineView();
    for (int row = 0; row < outline->numberOfRows(); ++row)
        titles << list.model()->element(outline->itemAtRow(row))->title();
    return titles;
}

QStringList selectedTitles(GroupingListViewController& list)
{
    QStringList titles;
    for (const GroupingListElement* element : list.clickedOrSelectedItems())
        titles << element->title();
    return titles;
}

QStringList titlesOf(const ZelmorUI::CombinedGroupingListViewModel::Elements& elements)
{
    QStringList titles;
    for (const auto& element : elements)
        titles << element->title();
    return titles;
}

int row(GroupingListViewController& list, const GroupingListElement* element)
{
    return list.outlineView()->rowForItem(element);
}

// A click or a key proposes these rows; the controller answers what gets selected.
void propose(GroupingListViewController& list, const QList<int>& rows)
{
    const QList<int> wanted = list.selectionIndexesForProposedSelection(*list.outlineView(), rows);
    list.outlineView()->selectRowIndexes(wanted, false);
}

struct Events {
    Events()
    {
        ZelmorLegacy::AnalyticsWrapper::setTestSink(
            [this](const ZelmorLegacy::AnalyticsWrapper::Event& event) { names << event.name; });
    }
    ~Events() { ZelmorLegacy::AnalyticsWrapper::setTestSink({}); }
    QStringList names;
};

std::unique_ptr<platform::ui::Pasteboard> pasteboardWith(const QString& type, const QByteArray& bytes,
                                                         bool withSourceMarker = false)
{
    auto* data = new QMimeData;
    data->setData(type, bytes);
    if (withSourceMarker)
        data->setData(QString::fromLatin1(ZelmorDatabase::kPasteboardSourceType),
                      ZelmorDatabase::kPasteboardSourceValue);
    static std::vector<std::unique_ptr<QMimeData>> kept;
    kept.emplace_back(data);
    return platform::ui::Pasteboard::forReading(data);
}

std::unique_ptr<platform::ui::Pasteboard> linkPasteboard(const QString& link)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), link.toUtf8() + "\r\n");
    static std::vector<std::unique_ptr<QMimeData>> kept;
    kept.emplace_back(data);
    return platform::ui::Pasteboard::forReading(data);
}

} // namespace

TEST(GroupingListTest, RowsShowTheSpacesUnderTheirHeadersWithHeaderRowViews)
{
    SidebarFixture f;
    auto list = f.makeProjectList();
    // First use: everything open; archived projects hidden.
    EXPECT_EQ(titlesOfRows(*list),
              (QStringList{"All Activities", "Unassigned", "Projects", "Work", "Client A", "Design", "Home",
                           "Crew", "Launch", "Guests", "Visit"}));
    const auto* header = f.element(QStringLiteral("space:personal"));
    ASSERT_TRUE(header);
    EXPECT_TRUE(list->isGroupItem(header));
    EXPECT_FALSE(list->isGroupItem(f.project("Work")));
    EXPECT_EQ(list->heightOfRowByItem(header), list->heightOfRowByItem(f.project("Work")) + 2);
    BadgeOutlineView::RowView* headerView = list->outlineView()->rowViewAtRow(row(*list, header));
    ASSERT_TRUE(headerView);
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<ZelmorLegacy::ZRPlusOutlineViewRowView>>(*headerView));
    EXPECT_EQ(list->accessorySizeForRow(row(*list, header)),
              ZelmorLegacy::ZRPlusOutlineViewRowView::plusIconSize());

    // Headers never collapse, not even from code.
    list->outlineView()->collapseItem(header);
    EXPECT_TRUE(list->outlineView()->isItemExpanded(header));

    // Archived projects come and go with the toggle.
    list->toggleArchivedProjectVisibility();
    EXPECT_TRUE(titlesOfRows(*list).contains("Old"));
    list->toggleArchivedProjectVisibility();
    EXPECT_EQ(titlesOfRows(*list).count(), 11);
    EXPECT_FALSE(titlesOfRows(*list).contains("Old"));
}

TEST(GroupingListTest, BadgesCountSubprojectsWhileClosedOrWhenThePreferenceSaysSo)
{
    SidebarFixture f;
    auto list = f.makeProjectList();
    const auto* work = f.project("Work");
    EXPECT_EQ(list->badgeText(work), QStringLiteral("10m")) << "open: its own time only";
    EXPECT_EQ(list->badgeText(f.project("Client A")), QStringLiteral("20m"));
    EXPECT_EQ(list->badgeText(f.element("allActivities")), QStringLiteral("1h 6m"));
    EXPECT_EQ(list->badgeText(f.element("unassigned")), QStringLiteral("5m"));
    EXPECT_EQ(list->badgeText(f.element("space:personal")), std::nullopt);
    EXPECT_EQ(list->badgeText(f.project("Home")), std::nullopt) << "no time, no badge";

    const int made = list->outlineView()->rowViewsMade();
    list->outlineView()->collapseItem(work);
    // Closed: with Client A, Design and the archived Old.
    EXPECT_EQ(list->badgeText(work), QStringLiteral("1h 1m"));
    auto* badge = std::get_if<std::unique_ptr<ZelmorLegacy::ZRBadgeOutlineViewRowView>>(
        list->outlineView()->rowViewAtRow(row(*list, work)));
    ASSERT_TRUE(badge && *badge);
    EXPECT_EQ((*badge)->badgeValue(), QStringLiteral("1h 1m")) << "the row's badge follows the collapse";
    EXPECT_GT(list->accessorySizeForRow(row(*list, work)).width(), 0);
    EXPECT_EQ(list->outlineView()->rowViewsMade(), made) << "collapsing makes no row views";

    // A new durations value refreshes the badges in place.
    ZelmorDatabase::ItemDurations more = f.durations.value();
    more.add(f.projectIDs.value("Work"), 3600);
    f.durations.accept(more);
    EXPECT_EQ((*badge)->badgeValue(), QStringLiteral("2h 1m"));
    EXPECT_EQ(list->outlineView()->rowViewsMade(), made);

    ZelmorLegacy::MainAppPreferences::sharedInstance().setBool(
        true, QStringLiteral("GroupingListViewController_alwaysIncludeSubprojectDurationsInBadges"));
    auto always = f.makeProjectList();
    always->outlineView()->expandItem(work);
    EXPECT_EQ(always->badgeText(work), QStringLiteral("2h 1m"));
}

TEST(GroupingListTest, FilterListSizesItsPopoverAndShowsFilterBadges)
{
    SidebarFixture f;
    auto list = f.makeFilterList();
    EXPECT_EQ(titlesOfRows(*list), (QStringList{"Filters", "Browsing", "Docs"}));
    EXPECT_EQ(list->scrollView()->minimumWidth(), 320);
    EXPECT_EQ(list->scrollView()->maximumWidth(), 320);
    EXPECT_EQ(list->scrollView()->minimumHeight(), 200);
    EXPECT_EQ(list->scrollView()->maximumHeight(), 800);
    EXPECT_EQ(list->preferredContentSize(), QSize(320, 200));
    // Computed on the (here: main) background queue while visible.
    zelmor::test::waitUntil([&] { return list->badgeText(f.filter("Docs")).has_value(); });
    EXPECT_EQ(list->badgeText(f.filter("Docs")), QStringLiteral("2h 46m"));
    EXPECT_EQ(list->badgeText(f.filter("Browsing")), QStringLiteral("1h 23m"));
    EXPECT_TRUE(selectedTitles(*list).isEmpty()) << "no default filter";
}

TEST(GroupingListTest, SelectionFollowsTheModelsRules)
{
    SidebarFixture f;
    auto list = f.makeProjectList();
    EXPECT_EQ(selectedTitles(*list), QStringList{"All Activities"}) << "the default";

    // A click on a project replaces All Activities; a header is never selected.
    propose(*list, {row(*list, f.project("Home"))});
    EXPECT_EQ(selectedTitles(*list), QStringList{"Home"});
    propose(*list, {row(*list, f.element("space:personal"))});
    EXPECT_EQ(selectedTitles(*list), QStringList{"All Activities"});

    // Adding All Activities to a selection makes it stand alone; adding others to it drops it.
    propose(*list, {row(*list, f.project("Home"))});
    propose(*list, {row(*list, f.element("allActivities")), row(*list, f.project("Home"))});
    EXPECT_EQ(selectedTitles(*list), QStringList{"All Activities"});
    propose(*list, {row(*list, f.element("allActivities")), row(*list, f.project("Launch"))});
    EXPECT_EQ(selectedTitles(*list), QStringList{"Launch"});

    // Alt brings the children of a new pick along.
    {
        platform::ui::KeyboardState::ScopedOverride alt(Qt::AltModifier);
        propose(*list, {row(*list, f.project("Work"))});
    }
    EXPECT_EQ(selectedTitles(*list), (QStringList{"Work", "Client A", "Design"}));

    // Deselecting everything ends with the default, not nothing.
    list->outlineView()->deselectAll();
    EXPECT_EQ(selectedTitles(*list), QStringList{"All Activities"});

    // A right click outside the selection acts on the clicked row alone.
    propose(*list, {row(*list, f.project("Home"))});
    EXPECT_EQ(list->outlineView()->clickedRow(), -1);
}

TEST(GroupingListTest, SelectionNoticesCountClosedProjectsWithTheirSubtrees)
{
    SidebarFixture f;
    auto list = f.makeProjectList();
    std::vector<QStringList> notices;
    auto subscription = f.projectModel->selectedElements().asObservable().subscribe(
        [&](const ZelmorUI::CombinedGroupingListViewModel::Elements& elements) {
            notices.push_back(titlesOf(elements));
        });
    propose(*list, {row(*list, f.project("Client A"))});
    EXPECT_EQ(notices.back(), QStringList{"Client A"});
    list->outlineView()->collapseItem(f.project("Client A"));
    EXPECT_EQ(notices.back(), (QStringList{"Client A", "Design"}));
    list->outlineView()->expandItem(f.project("Client A"));
    EXPECT_EQ(notices.back(), QStringList{"Client A"});

    // A reload (the store changed) keeps the selection on the moved rows, without a notice.
    const size_t before = notices.size();
    f.db->mutate([&](ZelmorDatabase::DatabaseMutator& m) {
        m.insertProject(std::nullopt, QStringLiteral("Alpha"), std::nullopt, {}, 1, false, {}, {});
    });
    f.reloadProjectModels();
    EXPECT_EQ(selectedTitles(*list), QStringList{"Client A"});
    EXPECT_EQ(notices.size(), before);
    EXPECT_TRUE(list->outlineView()->isItemExpanded(f.project("Work"))) << "open rows stay open";

    // A selection whose element disappears falls back to the default.
    f.db->mutate(
        [&](ZelmorDatabase::DatabaseMutator& m) { m.deleteProject(f.projectIDs.value("Client A")); });
    f.reloadProjectModels();
    EXPECT_EQ(selectedTitles(*list), QStringList{"All Activities"});
    subscription.dispose();
}

TEST(GroupingListTest, AReloadOfTheSameRowsKeepsTheModelsIndexesAndAChangedOneResets)
{
    SidebarFixture f;
    auto list = f.makeProjectList();
    platform::ui::OutlineModel& model = *list->outlineView()->outlineModel();
    propose(*list, {row(*list, f.project("Design"))});
    const QPersistentModelIndex design = model.indexFor(model.nodeForItem(f.project("Design")));
    const int made = list->outlineView()->rowViewsMade();
    QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);

    // A renamed project: the same rows, one new title.
    f.db->mutate([&](ZelmorDatabase::DatabaseMutator& m) {
        m.setProjectTitle(f.projectIDs.value("Home"), QStringLiteral("Homestead"));
    });
    f.reloadProjectModels();
    EXPECT_EQ(resets.count(), 0);
    ASSERT_TRUE(design.isValid());
    EXPECT_EQ(model.nodeFor(design)->item, f.project("Design"));
    EXPECT_TRUE(titlesOfRows(*list).contains("Homestead"));
    EXPECT_EQ(selectedTitles(*list), QStringList{"Design"});
    EXPECT_EQ(list->outlineView()->rowViewsMade(), made);

    // A new project changes the rows: reset, and the selection stays.
    f.db->mutate([&](ZelmorDatabase::DatabaseMutator& m) {
        m.insertProject(std::nullopt, QStringLiteral("Alpha"), std::nullopt, {}, 1, false, {}, {});
    });
    f.reloadProjectModels();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_TRUE(titlesOfRows(*list).contains("Alpha"));
    EXPECT_EQ(selectedTitles(*list), QStringList{"Design"});
}

TEST(GroupingListTest, SelectingALinkedProjectOpensItsAncestorsNearestFirst)
{
    SidebarFixture f;
    {
        auto first = f.makeProjectList(); // uses up the first launch
    }
    auto list = f.makeProjectList();
    list->outlineView()->collapseItem(f.project("Client A"));
    list->outlineView()->collapseItem(f.project("Work"));
    EXPECT_EQ(row(*list, f.project("Design")), -1);
    list->select({f.project("Design")}, true);
    EXPECT_TRUE(list->outlineView()->isItemExpanded(f.project("Work")));
    EXPECT_TRUE(list->outlineView()->isItemExpanded(f.project("Client A")));
    EXPECT_EQ(selectedTitles(*list), QStringList{"Design"});
}

TEST(GroupingListTest, ExpansionIsRememberedAcrossControllers)
{
    SidebarFixture f;
    const QString firstUse = QStringLiteral("GroupingListViewController.hasBeenInitializedBefore.TaskList");
    EXPECT_FALSE(ZelmorLegacy::MainAppPreferences::sharedInstance().getBool(firstUse).has_value());
    {
        auto list = f.makeProjectList();
        EXPECT_TRUE(list->outlineView()->isItemExpanded(f.project("Client A")))
            << "first use opens everything";
        list->outlineView()->collapseItem(f.project("Client A"));
        list->outlineView()->collapseItem(f.project("Work"));
    }
    EXPECT_EQ(ZelmorLegacy::MainAppPreferences::sharedInstance().getBool(firstUse), true);
    {
        // Later: headers and their children open; deeper levels as saved (closed).
        auto list = f.makeProjectList();
        EXPECT_TRUE(list->outlineView()->isItemExpanded(f.project("Work")));
        EXPECT_FALSE(list->outlineView()->isItemExpanded(f.project("Client A")));
        list->outlineView()->expandItem(f.project("Client A"));
    }
    auto list = f.makeProjectList();
    EXPECT_TRUE(list->outlineView()->isItemExpanded(f.project("Client A"))) << "saved on expand";
    const auto stored =
        platform::UserDefaults::standard()->arrayValue(platform::ui::OutlineView::expandedItemsDefaultsKey(
            "GroupingListViewControllerOutlineView.TaskList"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->contains(QStringLiteral("project:%1").arg(f.projectIDs.value("Client A"))));
}

TEST(GroupingListTest, PersistentObjectsParseStrictly)
{
    SidebarFixture f;
    const QString work = QString::number(f.projectIDs.value("Work"));
    const std::pair<QVariant, bool> cases[] = {
        {QString(QStringLiteral("project:") + work), true},
        {QStringLiteral("space:personal"), true},
        {QStringLiteral("space:%1").arg(f.crewID), true},
        {QStringLiteral("filter:%1").arg(f.filterIDs.value("Docs")), false}, // another list's element
        {QString(QStringLiteral("project:+") + work), false},
        {QString(QStringLiteral("project: ") + work), false},
        {QString(QStringLiteral("project:0") + work), false},
        {QStringLiteral("project:99999999999999999999"), false},
        {QStringLiteral("allActivities"), false},
        {QString(QStringLiteral("Project:") + work), false},
        {QVariant(qint64(f.projectIDs.value("Work"))), false},
        {QVariant(), false},
    };
    for (const auto& [object, found] : cases)
        EXPECT_EQ(f.projectModel->item(object) != nullptr, found) << object.toString().toStdString();
    EXPECT_EQ(f.projectModel->persistentObject(f.project("Work")),
              QVariant(QString(QStringLiteral("project:") + work)));
    EXPECT_FALSE(f.projectModel->persistentObject(f.element("allActivities")).isValid());
}

TEST(GroupingListTest, ElementsPasteboardReaderRefusesAnythingMalformed)
{
    const std::vector<Entry> entries{{Entry::Kind::project, 7}, {Entry::Kind::filter, INT64_MAX}};
    EXPECT_EQ(GroupingElementsPasteboard::decode(GroupingElementsPasteboard::encode(entries)), entries);

    auto encode = [](const QCborValue& value) { return value.toCbor(); };
    const QCborMap element{{QStringLiteral("kind"), QStringLiteral("project")}, {QStringLiteral("id"), 7}};
    const QCborMap good{{QStringLiteral("version"), 1}, {QStringLiteral("elements"), QCborArray{element}}};
    ASSERT_TRUE(GroupingElementsPasteboard::decode(encode(good)));
    auto with = [&](const QString& key, const QCborValue& value) {
        QCborMap map = good;
        map.insert(key, value);
        return encode(map);
    };
    auto withElement = [&](const QCborMap& changed) {
        return with(QStringLiteral("elements"), QCborArray{changed});
    };
    QCborMap extraKey = element;
    extraKey.insert(QStringLiteral("title"), QStringLiteral("x"));
    QCborMap badKind = element;
    badKind.insert(QStringLiteral("kind"), QStringLiteral("team"));
    QCborMap textID = element;
    textID.insert(QStringLiteral("id"), QStringLiteral("7"));
    QCborMap floatID = element;
    floatID.insert(QStringLiteral("id"), 7.5);
    QCborArray tooMany;
    for (int i = 0; i <= GroupingElementsPasteboard::maximumElementCount; ++i)
        tooMany.append(element);
    const std::pair<const char*, QByteArray> bad[] = {
        {"empty", QByteArray()},
        {"not CBOR", QByteArray("\xff\x00garbage", 9)},
        {"trailing bytes", encode(good) + QByteArray(1, '\0')},
        {"an array", encode(QCborArray{element})},
        {"version 2", with(QStringLiteral("version"), 2)},
        {"version as text", with(QStringLiteral("version"), QStringLiteral("1"))},
        {"extra top-level key", with(QStringLiteral("source"), QStringLiteral("info.vantorex.Zelmor2"))},
        {"no elements", with(QStringLiteral("elements"), QCborArray())},
        {"elements not a list", with(QStringLiteral("elements"), element)},
        {"extra element key", withElement(extraKey)},
        {"unknown kind", withElement(badKind)},
        {"id as text", withElement(textID)},
        {"fractional id", withElement(floatID)},
        {"too many", with(QStringLiteral("elements"), tooMany)},
        {"oversized", QByteArray(GroupingElementsPasteboard::maximumSize + 1, 'a')},
    };
    for (const auto& [what, bytes] : bad)
        EXPECT_FALSE(GroupingElementsPasteboard::decode(bytes)) << what;
}

TEST(GroupingListTest, ProjectsDraggedWithinTheirSpaceMove)
{
    SidebarFixture f;
    auto list = f.makeProjectList();
    Events events;
    platform::ui::Pasteboard dragged;
    ASSERT_TRUE(list->writeItems(*list->outlineView(), {f.project("Home")}, dragged));
    auto pasteboard =
        pasteboardWith(GroupingElementsPasteboard::type, *dragged.data(GroupingElementsPasteboard::type));

    const auto* work = f.project("Work");
    EXPECT_EQ(f.projectModel->validateDrop(*pasteboard, Qt::MoveAction, work, -1), Qt::MoveAction);
    EXPECT_EQ(f.projectModel->validateDrop(*pasteboard, Qt::MoveAction, f.element("allActivities"), -1),
              Qt::IgnoreAction);
    EXPECT_EQ(f.projectModel->validateDrop(*pasteboard, Qt::MoveAction, f.project("Launch"), -1),
              Qt::IgnoreAction)
        << "never into another space";
    EXPECT_EQ(f.projectModel->validateDrop(*pasteboard, Qt::MoveAction, nullptr, -1), Qt::IgnoreAction);
    EXPECT_TRUE(list->acceptDrop(*pasteboard, Qt::MoveAction, work, -1));
    EXPECT_EQ(f.storedProject(f.projectIDs.value("Home"))->parentID, f.projectIDs.value("Work"));
    EXPECT_EQ(events.names, QStringList{"GroupingListViewController.DropOtherGroupingListElement"});

    // Not onto itself or below itself.
    auto workDragged = pasteboardWith(
        GroupingElementsPasteboard::type,
        GroupingElementsPasteboard::encode({{Entry::Kind::project, f.projectIDs.value("Work")}}));
    f.reloadProjectModels();
    for (const QString target : {"Work", "Client A", "Design"}) {
        EXPECT_EQ(f.projectModel->validateDrop(*workDragged, Qt::MoveAction, f.project(target), -1),
                  Qt::IgnoreAction)
            << target.toStdString();
        EXPECT_FALSE(
            f.projectModel->acceptDrop(*workDragged, Qt::MoveAction, f.project(target), -1).dropResult);
    }
    EXPECT_EQ(f.storedProject(f.projectIDs.value("Work"))->parentID, std::nullopt);

    // Onto its space's header: back to the top level.
    auto homeDragged = pasteboardWith(
        GroupingElementsPasteboard::type,
        GroupingElementsPasteboard::encode({{Entry::Kind::project, f.projectIDs.value("Home")}}));
    EXPECT_TRUE(list->acceptDrop(*homeDragged, Qt::MoveAction, f.element("space:personal"), -1));
    EXPECT_EQ(f.storedProject(f.projectIDs.value("Home"))->parentID, std::nullopt);
}

TEST(GroupingListTest, ATeamProjectWithoutTheRightRefusesAtValidationAndAtAForcedAccept)
{
    SidebarFixture f;
    auto list = f.makeProjectList();
    const auto* visit = f.project("Visit");
    EXPECT_FALSE(f.projectModel->permissionAvailable(
        ZelmorDatabase::TeamMembership::Permission::modifyProjects, visit));
    EXPECT_TRUE(f.projectModel->permissionAvailable(
        ZelmorDatabase::TeamMembership::Permission::modifyProjects, f.project("Launch")));
    EXPECT_TRUE(f.projectModel->permissionAvailable(
        ZelmorDatabase::TeamMembership::Permission::modifyProjects, f.project("Home")));
    auto link = linkPasteboard(QStringLiteral("https://guests.example.org/board"));
    EXPECT_EQ(f.projectModel->validateDrop(*link, Qt::CopyAction | Qt::LinkAction, visit, -1),
              Qt::IgnoreAction);
    EXPECT_FALSE(list->acceptDrop(*link, Qt::CopyAction | Qt::LinkAction, visit, -1));
    EXPECT_EQ(f.storedProject(f.projectIDs.value("Visit"))->predicate, std::nullopt);
    // The team with the right takes the same link.
    EXPECT_TRUE(list->acceptDrop(*link, Qt::CopyAction | Qt::LinkAction, f.project("Launch"), -1));
}

TEST(GroupingListTest, DroppedLinksAddARuleForTheirHostOnlyWhenTheyAreWebLinks)
{
    SidebarFixture f;
    auto list = f.makeProjectList();
    Events events;
    const int64_t home = f.projectIDs.value("Home");
    for (const QString& refused :
         {QStringLiteral("javascript:alert(1)"), QStringLiteral("file:///etc/passwd"),
          QStringLiteral("http:///nohost"), QStringLiteral("ftp://example.org/x")}) {
        auto link = linkPasteboard(refused);
        EXPECT_EQ(f.projectModel->validateDrop(*link, Qt::CopyAction | Qt::LinkAction, f.project("Home"), -1),
                  Qt::IgnoreAction)
            << refused.toStdString();
        EXPECT_FALSE(list->acceptDrop(*link, Qt::CopyAction | Qt::LinkAction, f.project("Home"), -1));
    }
    EXPECT_EQ(f.storedProject(home)->predicate, std::nullopt);
    EXPECT_TRUE(events.names.isEmpty());

    auto link = linkPasteboard(QStringLiteral("https://Docs.Example.org/a?b=c"));
    EXPECT_EQ(f.projectModel->validateDrop(*link, Qt::CopyAction | Qt::LinkAction, f.project("Home"), -1),
              Qt::LinkAction);
    EXPECT_TRUE(list->acceptDrop(*link, Qt::CopyAction | Qt::LinkAction, f.project("Home"), -1));
    const auto rule = ZelmorDatabase::Predicate::fromJSON(*f.storedProject(home)->predicate);
    EXPECT_EQ(rule, ZelmorUI::GroupingListDropPayload::hostPredicate(QStringLiteral("docs.example.org")));
    EXPECT_EQ(events.names, QStringList{"GroupingListViewController.DropURL"});

    // Onto a project with a rule: OR'd into it, the old rule kept.
    f.reloadProjectModels();
    auto again = linkPasteboard(QStringLiteral("http://example.net/"));
    EXPECT_TRUE(list->acceptDrop(*again, Qt::LinkAction, f.project("Work"), -1));
    const auto widened =
        ZelmorDatabase::Predicate::fromJSON(*f.storedProject(f.projectIDs.value("Work"))->predicate);
    EXPECT_EQ(widened.kind(), ZelmorDatabase::Predicate::Kind::orPredicate);
    EXPECT_EQ(widened.ruleCount(), 2);
}

TEST(GroupingListTest, AMarkedMalformedPayloadChangesNothing)
{
    SidebarFixture f;
    auto list = f.makeProjectList();
    Events events;
    const QByteArray payloads[] = {
        QByteArray("not cbor at all"),
        GroupingElementsPasteboard::encode({{Entry::Kind::project, 424242}}), // unknown id
        GroupingElementsPasteboard::encode({{Entry::Kind::filter, f.filterIDs.value("Docs")}}),
        GroupingElementsPasteboard::encode({{Entry::Kind::project, f.projectIDs.value("Launch")}}),
    };
    for (const QByteArray& payload : payloads) {
        auto pasteboard = pasteboardWith(GroupingElementsPasteboard::type, payload, true);
        EXPECT_EQ(f.projectModel->validateDrop(*pasteboard, Qt::MoveAction, f.project("Home"), -1),
                  Qt::IgnoreAction);
        EXPECT_FALSE(list->acceptDrop(*pasteboard, Qt::MoveAction, f.project("Home"), -1));
    }
    EXPECT_EQ(f.storedProject(f.projectIDs.value("Launch"))->parentID, std::nullopt);
    EXPECT_TRUE(events.names.isEmpty());
}

TEST(GroupingListTest, DescribeProjectsNamesOneOrTwoAndCountsMore)
{
    SidebarFixture f;
    using V = std::vector<const GroupingListElement*>;
    EXPECT_EQ(ZelmorUI::describeProjects({}, true), std::nullopt);
    EXPECT_EQ(ZelmorUI::describeProjects(V{f.project("Home")}, true), QStringLiteral("Home"));
    EXPECT_EQ(ZelmorUI::describeProjects(V{f.project("Home"), f.project("Launch")}, false),
              QStringLiteral("Home and Launch"));
    EXPECT_EQ(
        ZelmorUI::describeProjects(V{f.project("Home"), f.project("Launch"), f.project("Visit")}, false),
        QStringLiteral("3 projects"));
    EXPECT_EQ(ZelmorUI::describeProjects(V{f.project("Work")}, true),
              QStringLiteral("Work (+2 sub-projects)"));
    EXPECT_EQ(ZelmorUI::describeProjects(V{f.project("Work"), f.project("Client A")}, true),
              QStringLiteral("Work and Client A (+1 sub-projects)"));
}

namespace {

struct VirtualHints {
    VirtualHints() : queue(time) { ZelmorUI::HintQueue::setShared(&queue); }
    ~VirtualHints() { ZelmorUI::HintQueue::setShared(nullptr); }
    // Runs the queue until `identifier` shows or is dropped; the anchor decides which.
    std::optional<bool> shows(const QString& identifier)
    {
        std::optional<bool> shown;
        auto a = QObject::connect(&queue, &ZelmorUI::HintQueue::hintShown, [&](const QString& id) {
            if (id == identifier) shown = true;
        });
        auto b = QObject::connect(&queue, &ZelmorUI::HintQueue::hintDropped, [&](const QString& id) {
            if (id == identifier) shown = false;
        });
        for (int i = 0; i < 10 && !shown; ++i)
            time->advanceBy(queue.delayBeforeShowing + queue.displayDuration + queue.pauseBetweenHints);
        QObject::disconnect(a);
        QObject::disconnect(b);
        return shown;
    }
    std::shared_ptr<platform::rx::VirtualTimeScheduler> time =
        std::make_shared<platform::rx::VirtualTimeScheduler>();
    ZelmorUI::HintQueue queue;
};

std::unique_ptr<platform::ui::Pasteboard>
rowsPasteboard(const std::vector<ZelmorUI::ActivityReference>& rows,
               const std::optional<ZelmorDatabase::Predicate>& predicate = {})
{
    ZelmorUI::ActivityPasteboard::registerTypes();
    auto* data = new QMimeData;
    data->setData(ZelmorUI::ActivityPasteboard::activitiesType,
                  ZelmorUI::ActivityPasteboard::encodeActivities(rows));
    if (predicate)
        data->setData(ZelmorUI::ActivityPasteboard::predicateType,
                      ZelmorUI::ActivityPasteboard::encodePredicate(*predicate));
    static std::vector<std::unique_ptr<QMimeData>> kept;
    kept.emplace_back(data);
    return platform::ui::Pasteboard::forReading(data);
}

std::optional<int64_t> projectOfActivity(SidebarFixture& f, int64_t id)
{
    std::optional<int64_t> project;
    f.db->mutate([&](ZelmorDatabase::DatabaseMutator& m) {
        m.disableUndo();
        project = m.appActivity(id)->projectID;
    });
    return project;
}

} // namespace

TEST(GroupingListTest, DroppedRowsAssignTheirActivitiesAndEntriesAndTellWhatTheyWere)
{
    SidebarFixture f;
    auto list = f.makeProjectList();
    list->view()->show(); // tips point at shown rows only
    VirtualHints hints;
    Events events;
    ZelmorUI::HintCriteria::setNumberOfDropsOntoGroupingItem(0);
    ZelmorUI::HintCriteria::setNumberOfOptionDropsOntoGroupingItem(0);
    using ZelmorUI::ActivityType;
    // The first activity lies inside entry 0, the second inside none... with an unknown id among them.
    auto rows = rowsPasteboard({{ActivityType::applicationActivity, f.activityIDs[0]},
                                {ActivityType::applicationActivity, f.activityIDs[1]},
                                {ActivityType::applicationActivity, 987654},
                                {ActivityType::timeEntry, f.entries[4].id}});
    const auto* launch = f.project("Launch"); // any member may assign to a team's projects
    EXPECT_EQ(f.projectModel->validateDrop(*rows, Qt::MoveAction | Qt::CopyAction, launch, -1),
              Qt::MoveAction);
    EXPECT_EQ(f.projectModel->validateDrop(*rows, Qt::MoveAction, f.element("space:personal"), -1),
              Qt::IgnoreAction);
    EXPECT_TRUE(list->acceptDrop(*rows, Qt::MoveAction, launch, -1));
    EXPECT_EQ(projectOfActivity(f, f.activityIDs[0]), f.projectIDs.value("Launch"));
    EXPECT_EQ(projectOfActivity(f, f.activityIDs[1]), f.projectIDs.value("Launch"));
    EXPECT_EQ(projectOfActivity(f, f.activityIDs[5]), std::nullopt);
    // "DropActivity" is sampled (one in ten), so only its neighbour is certain.
    EXPECT_EQ(events.names.count("GroupingListViewController.DropActivityInsideTaskActivity"), 1)
        << "one event however many entries";
    EXPECT_EQ(events.names.count() - events.names.count("GroupingListViewController.DropActivity"), 1);
    EXPECT_EQ(ZelmorUI::HintCriteria::numberOfDropsOntoGroupingItem(), 1);
    EXPECT_EQ(hints.queue.pendingCount(), 2u) << "the entry warning and the Alt tip";
    EXPECT_EQ(hints.shows(ZelmorUI::Hint::optionDragElementOntoProject().identifier()), true);

    // With Alt, the rows' rule widens the project's rule instead.
    events.names.clear();
    const auto written = ZelmorDatabase::Predicate::comparison(ZelmorDatabase::Predicate::Field::application,
                                                               ZelmorDatabase::Predicate::Operator::equals,
                                                               QStringLiteral("org.gnome.gedit"));
    auto altRows = rowsPasteboard({{ActivityType::applicationActivity, f.activityIDs[2]}}, written);
    {
        platform::ui::KeyboardState::ScopedOverride alt(Qt::AltModifier);
        EXPECT_EQ(
            f.projectModel->validateDrop(*altRows, Qt::CopyAction | Qt::LinkAction, f.project("Visit"), -1),
            Qt::IgnoreAction)
            << "a rule needs the right to change the team's projects";
        EXPECT_TRUE(list->acceptDrop(*altRows, Qt::CopyAction | Qt::LinkAction, f.project("Home"), -1));
    }
    EXPECT_EQ(ZelmorDatabase::Predicate::fromJSON(*f.storedProject(f.projectIDs.value("Home"))->predicate),
              written);
    EXPECT_EQ(projectOfActivity(f, f.activityIDs[2]), std::nullopt)
        << "a rule drop assigns nothing by itself";
    EXPECT_EQ(events.names, QStringList{"GroupingListViewController.DropPredicate"}) << "no activity event";
    EXPECT_EQ(ZelmorUI::HintCriteria::numberOfOptionDropsOntoGroupingItem(), 1);

    // After three Alt drops the Alt tip is no longer offered.
    ZelmorUI::HintCriteria::setNumberOfOptionDropsOntoGroupingItem(3);
    const size_t pending = hints.queue.pendingCount();
    EXPECT_TRUE(list->acceptDrop(*rowsPasteboard({{ActivityType::applicationActivity, f.activityIDs[3]}}),
                                 Qt::MoveAction, f.project("Home"), -1));
    EXPECT_EQ(hints.queue.pendingCount(), pending);
}

TEST(GroupingListTest, RowsDroppedOntoAFilterWidenItsRule)
{
    SidebarFixture f;
    auto list = f.makeFilterList();
    using ZelmorUI::ActivityType;
    auto rows = rowsPasteboard({{ActivityType::applicationActivity, f.activityIDs[0]}});
    const auto* browsing = f.filter("Browsing");
    EXPECT_EQ(f.filterModel->validateDrop(*rows, Qt::CopyAction, f.element("filters"), -1), Qt::IgnoreAction);
    EXPECT_TRUE(list->acceptDrop(*rows, Qt::CopyAction, browsing, -1));
    const auto rule =
        ZelmorDatabase::Predicate::fromJSON(*f.storedFilter(f.filterIDs.value("Browsing"))->predicate);
    EXPECT_EQ(rule.kind(), ZelmorDatabase::Predicate::Kind::orPredicate);
    EXPECT_EQ(rule.ruleCount(), 3) << "the old host rule, and application and title of the row";
    // Filters do not move (the store has no such change).
    auto dragged = pasteboardWith(
        GroupingElementsPasteboard::type,
        GroupingElementsPasteboard::encode({{Entry::Kind::filter, f.filterIDs.value("Docs")}}));
    EXPECT_EQ(f.filterModel->validateDrop(*dragged, Qt::MoveAction, browsing, -1), Qt::IgnoreAction);
}

TEST(GroupingListTest, ATipAfterADropPointsAtTheTargetRowOrNowhereOnceItIsGone)
{
    SidebarFixture f;
    auto list = f.makeProjectList();
    const auto anchor = list->hintAnchor(f.project("Home"));
    const auto shown = anchor();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->view.data(), list->outlineView());
    EXPECT_EQ(shown->rect, list->outlineView()->rectOfRow(row(*list, f.project("Home"))));
    EXPECT_FALSE(list->hintAnchor(nullptr)()) << "the root has no row";
    f.db->mutate([&](ZelmorDatabase::DatabaseMutator& m) { m.deleteProject(f.projectIDs.value("Home")); });
    f.reloadProjectModels();
    EXPECT_FALSE(anchor());
    auto gone = std::move(list);
    gone.reset();
    EXPECT_FALSE(anchor()) << "the controller is gone";
}

TEST(GroupingListTest, TheSelectionTellsTheListsWhatPasses)
{
    SidebarFixture f;
    auto list = f.makeProjectList();
    std::optional<ZelmorUI::ActivityPredicate> passes;
    auto subscription = f.projectModel->selectedActivityPredicate().subscribe(
        [&](const std::optional<ZelmorUI::ActivityPredicate>& value) { passes = value; });
    EXPECT_EQ(passes, std::nullopt) << "All Activities lets everything through";
    list->outlineView()->collapseItem(f.project("Client A"));
    propose(*list, {row(*list, f.project("Client A")), row(*list, f.element("unassigned"))});
    EXPECT_EQ(passes, ZelmorUI::ActivityPredicate::projects(
                          {std::nullopt, f.projectIDs.value("Client A"), f.projectIDs.value("Design")}));
    subscription.dispose();

    auto filters = f.makeFilterList();
    filters->outlineView()->selectRowIndexes({filters->outlineView()->rowForItem(f.filter("Browsing")),
                                              filters->outlineView()->rowForItem(f.filter("Docs"))},
                                             false);
    const auto rule =
        ZelmorUI::CombinedGroupingListViewModel::activityPredicate(f.filterModel->selectedElements().value());
    ASSERT_TRUE(rule && rule->isRule());
    EXPECT_EQ(rule->rulePredicate()->kind(), ZelmorDatabase::Predicate::Kind::orPredicate);
    EXPECT_EQ(f.filterModel->selectionPredicate(), rule->rulePredicate());
}
