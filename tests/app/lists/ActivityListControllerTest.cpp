#include "app/lists/ActivityListController.h"
#include "app/lists/FlatActivityListController.h"

#include "tests/app/lists/ListFixtures.h"
#include "tests/app/lists/SidebarFixture.h"

#include "components/database/DatabaseMutator.h"
#include "components/database/PasteboardIDWrapper.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/MainAppPreferences.h"
#include "platform/ui/Application.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Pasteboard.h"

#include "components/ui/ActivityInfoCell.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace lists_test;
using platform::ui::Pasteboard;

namespace {

class ActivityListControllerTest : public ::testing::Test {
protected:
    void SetUp() override { Pasteboard::useInMemoryGeneralPasteboard(true); }
    void TearDown() override { Pasteboard::useInMemoryGeneralPasteboard(false); }

    // A list over a tree holder, its view loaded and sized.
    void makeList()
    {
        list = std::make_unique<ActivityListController>();
        list->view()->resize(600, 400);
        holder = std::make_shared<TreeHolder>();
        list->setActivityHolder(holder);
        list->dateRangesForSelectedActivities.asObservable()
            .subscribe([this](const std::vector<ZelmorDatabase::DateRangeHolder>& ranges) {
                published.push_back(ranges);
            })
            .disposed(bag);
    }

    QStringList rowTitles()
    {
        QStringList titles;
        NoGridInEmptyRowsOutlineView& outline = *list->outlineView();
        for (int row = 0; row < outline.numberOfRows(); ++row)
            titles << QString(outline.levelForItem(outline.itemAtRow(row)) * 2, QLatin1Char(' ')) +
                          ActivityTreeModel::row(outline.itemAtRow(row)).title;
        return titles;
    }
    QStringList selectedTitles()
    {
        QStringList titles;
        for (platform::ui::OutlineItem item : list->itemsAtRows(list->outlineView()->selectedRowIndexes()))
            titles << ActivityTreeModel::row(item).title;
        return titles;
    }
    int rowTitled(const QString& title)
    {
        NoGridInEmptyRowsOutlineView& outline = *list->outlineView();
        for (int row = 0; row < outline.numberOfRows(); ++row)
            if (ActivityTreeModel::row(outline.itemAtRow(row)).title == title) return row;
        return -1;
    }

    std::unique_ptr<ActivityListController> list;
    std::shared_ptr<TreeHolder> holder;
    std::vector<std::vector<ZelmorDatabase::DateRangeHolder>> published;
    platform::rx::DisposeBag bag;
};

const std::vector<Entry> threeApps{{{"Firefox"}, 300}, {{"Terminal"}, 200}, {{"Mail"}, 100}};

TEST_F(ActivityListControllerTest, WithoutHolderTheLabelShowsAndNoRowIsThere)
{
    ActivityListController empty;
    empty.view()->resize(300, 200);
    empty.reloadData();
    EXPECT_EQ(empty.outlineView()->numberOfRows(), 0);
    EXPECT_FALSE(empty.noDataLabel()->isHidden());
    EXPECT_TRUE(empty.updateDateRangesForSelection().empty());

    makeList();
    holder->setTree(buildTree(threeApps));
    list->reloadData();
    EXPECT_EQ(rowTitles(), (QStringList{"Firefox", "Terminal", "Mail"}));
    EXPECT_TRUE(list->noDataLabel()->isHidden());
    // Every row but the last draws its separator; no grid below the rows.
    EXPECT_TRUE(list->outlineView()->rowDrawsSeparator(0));
    EXPECT_TRUE(list->outlineView()->rowDrawsSeparator(1));
    EXPECT_FALSE(list->outlineView()->rowDrawsSeparator(2));
}

TEST_F(ActivityListControllerTest, DrawingAllSeparatorsHidesTheLabelAndFillsTheEmptySpace)
{
    ZelmorLegacy::MainAppPreferences::sharedInstance().setBool(
        true, QStringLiteral("ActivityListController_drawAllSeparators"));
    ActivityListController empty;
    empty.view();
    empty.reloadData();
    EXPECT_TRUE(empty.noDataLabel()->isHidden());
    EXPECT_TRUE(empty.outlineView()->rowDrawsSeparator(0));
    // Read once: a later change does not count.
    ZelmorLegacy::MainAppPreferences::sharedInstance().setBool(
        false, QStringLiteral("ActivityListController_drawAllSeparators"));
    EXPECT_TRUE(ActivityListController::drawAllSeparators());
}

TEST_F(ActivityListControllerTest, StylesSetTheDurationColumnAndHeader)
{
    makeList();
    NoGridInEmptyRowsOutlineView& outline = *list->outlineView();
    const QString duration = ActivityListController::durationColumnIdentifier();
    struct Case {
        int before;
        int afterDefault;
    };
    for (const Case& c : {Case{60, 75}, Case{75, 75}, Case{90, 90}}) {
        outline.setColumnWidth(duration, c.before);
        list->applyDefaultStyle();
        EXPECT_EQ(outline.columnWidth(duration), c.afterDefault) << c.before;
    }
    EXPECT_FALSE(outline.header()->isHidden());
    list->applyCompactStyle();
    EXPECT_TRUE(outline.header()->isHidden());
    EXPECT_TRUE(outline.isColumnHidden(ActivityListController::dateRangeColumnIdentifier()));
    EXPECT_EQ(outline.columnWidth(duration), outline.tableColumn(duration)->minWidth);
    EXPECT_EQ(outline.gridStyle(), platform::ui::OutlineView::GridStyle::horizontalLines);
    // A list starts sorted by duration.
    EXPECT_EQ(outline.sortDescriptors(),
              (QList<platform::ui::SortDescriptor>{ActivityTreeModel::durationPrototype()}));
}

TEST_F(ActivityListControllerTest, ReloadKeepsTheSelectedGroupsOfARebuiltTree)
{
    makeList();
    holder->setTree(buildTree(threeApps));
    list->reloadData();
    list->outlineView()->selectRowIndexes({rowTitled("Terminal"), rowTitled("Mail")}, false);
    ASSERT_EQ(selectedTitles(), (QStringList{"Terminal", "Mail"}));
    const size_t publishedBefore = published.size();

    // Rebuilt: Mail now first, Terminal gone; the old tree is freed at once.
    holder->setTree(buildTree({{{"Mail"}, 900}, {{"Firefox"}, 300}, {{"Calendar"}, 50}}));
    list->reloadData();
    EXPECT_EQ(rowTitles(), (QStringList{"Mail", "Firefox", "Calendar"}));
    EXPECT_EQ(selectedTitles(), QStringList{"Mail"});
    EXPECT_EQ(list->outlineView()->selectedRowIndexes(), QList<int>{0});
    ASSERT_GT(published.size(), publishedBefore);
    ASSERT_EQ(published.back().size(), 1u);
    EXPECT_DOUBLE_EQ(published.back().front().duration(), 900);

    // Nothing of the selection left: the empty value is published.
    holder->setTree(buildTree({{{"Calendar"}, 50}}));
    list->reloadData();
    EXPECT_TRUE(selectedTitles().isEmpty());
    EXPECT_TRUE(published.back().empty());
}

TEST_F(ActivityListControllerTest, ReloadKeepsOpenRowsOfEqualIdentityWithoutTellingTheList)
{
    makeList();
    const std::vector<Entry> tree{{{"p1", "Firefox"}, 300}, {{"p1", "Terminal"}, 100}, {{"p2", "Mail"}, 200}};
    holder->setTree(buildTree(tree));
    list->reloadData();
    NoGridInEmptyRowsOutlineView& outline = *list->outlineView();
    outline.expandItem(outline.itemAtRow(0));
    outline.selectRowIndexes({2}, false);
    const QStringList before = rowTitles();
    ASSERT_EQ(before.size(), 4);

    holder->setTree(buildTree(tree));
    list->reloadData();
    EXPECT_EQ(rowTitles(), before);
    EXPECT_EQ(outline.selectedRowIndexes(), QList<int>{2});
    EXPECT_TRUE(outline.isItemExpanded(outline.itemAtRow(0)));
}

TEST_F(ActivityListControllerTest, ARefreshOfTheSameRowsIsTakenInPlaceAndAChangedTreeResets)
{
    makeList();
    // p1 (Firefox, Terminal) above p2 (Mail); p1 open, Terminal and p2 selected.
    std::vector<Entry> tree{{{"p1", "Firefox"}, 300}, {{"p1", "Terminal"}, 100}, {{"p2", "Mail"}, 200}};
    holder->setTree(buildTree(tree));
    list->reloadData();
    NoGridInEmptyRowsOutlineView& outline = *list->outlineView();
    platform::ui::OutlineModel& model = *outline.outlineModel();
    outline.expandItem(outline.itemAtRow(0));
    outline.selectRowIndexes({2, 3}, false);
    const QStringList selected = selectedTitles();
    ASSERT_EQ(selected.size(), 2);
    ASSERT_EQ(selected.first(), QStringLiteral("Terminal"));
    const QPersistentModelIndex p1 = model.index(0, 0);
    const QPersistentModelIndex terminal = model.index(1, 0, p1);
    ASSERT_TRUE(model.hasChildren(model.index(1, 0))) << "p2 closed, drawn with its disclosure";
    int notices = 0;
    QObject::connect(&outline, &platform::ui::OutlineView::selectionDidChange, [&] { ++notices; });
    QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    const size_t publishedBefore = published.size();

    // New durations, same rows; the old tree is freed at once, so any row still
    // pointing into it would fail under AddressSanitizer.
    tree[0].seconds = 350;
    holder->setTree(buildTree(tree));
    list->reloadData();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_FALSE(changes.isEmpty());
    ASSERT_TRUE(terminal.isValid());
    EXPECT_EQ(model.nodeFor(terminal)->item, outline.itemAtRow(2));
    EXPECT_EQ(ActivityTreeModel::row(outline.itemAtRow(1)).duration, 350);
    EXPECT_EQ(ActivityTreeModel::row(outline.itemAtRow(0)).duration, 450);
    EXPECT_TRUE(outline.isExpanded(p1));
    EXPECT_EQ(outline.selectedRowIndexes(), (QList<int>{2, 3}));
    EXPECT_EQ(notices, 0);
    // Terminal's time moved: its ranges are told again, once.
    ASSERT_EQ(published.size(), publishedBefore + 1);
    EXPECT_DOUBLE_EQ(published.back().front().startDate, 350);

    // A new row under p1: reset, open rows and selection found again by identity.
    tree.push_back({{"p1", "Calendar"}, 20});
    holder->setTree(buildTree(tree));
    list->reloadData();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(rowTitles().size(), 5);
    EXPECT_TRUE(outline.isItemExpanded(outline.itemAtRow(0)));
    EXPECT_EQ(selectedTitles(), selected);
    EXPECT_EQ(notices, 0);

    // A closed row that gains children shows its disclosure after the reload.
    holder->setTree(buildTree({{{"Mail"}, 100}, {{"Notes"}, 50}}));
    list->reloadData();
    ASSERT_FALSE(model.hasChildren(model.index(0, 0)));
    holder->setTree(buildTree({{{"Mail", "Inbox"}, 100}, {{"Notes"}, 50}}));
    list->reloadData();
    EXPECT_TRUE(model.hasChildren(model.index(0, 0)));
}

TEST_F(ActivityListControllerTest, SelectedRangesCountRowsInsideSelectedRowsOnceAndRepublishOnlyOnChange)
{
    makeList();
    // Firefox 0-300 and Terminal 300-400 under p1, Mail 400-600 under p2.
    const std::vector<Entry> tree{{{"p1", "Firefox"}, 300}, {{"p1", "Terminal"}, 100}, {{"p2", "Mail"}, 200}};
    holder->setTree(buildTree(tree));
    list->reloadData();
    NoGridInEmptyRowsOutlineView& outline = *list->outlineView();
    outline.expandItem(outline.itemAtRow(1));
    outline.expandItem(outline.itemAtRow(0));
    ASSERT_EQ(outline.numberOfRows(), 5);
    // p1, its Firefox row, and Mail, whose parent is not selected.
    outline.selectRowIndexes({0, 1, 4}, false);
    ASSERT_FALSE(published.empty());
    ASSERT_EQ(published.back().size(), 1u);
    EXPECT_DOUBLE_EQ(published.back().front().startDate, 0);
    EXPECT_DOUBLE_EQ(published.back().front().endDate, 600);

    // The same groups with the same time: nothing new to tell.
    const size_t count = published.size();
    holder->setTree(buildTree(tree));
    list->reloadData();
    EXPECT_EQ(outline.selectedRowIndexes(), (QList<int>{0, 1, 4}));
    EXPECT_EQ(published.size(), count);

    // Mail grew: same rows, new ranges.
    holder->setTree(buildTree({{{"p1", "Firefox"}, 300}, {{"p1", "Terminal"}, 100}, {{"p2", "Mail"}, 250}}));
    list->reloadData();
    EXPECT_EQ(outline.selectedRowIndexes(), (QList<int>{0, 1, 4}));
    ASSERT_EQ(published.size(), count + 1);
    EXPECT_DOUBLE_EQ(published.back().front().endDate, 650);
}

TEST_F(ActivityListControllerTest, ColumnsFollowTheHoldersColumnList)
{
    FlatActivityListController flat;
    flat.view();
    auto rows = std::make_shared<ListHolder>();
    flat.prepare(nullptr, QStringLiteral("Apps"), rows, nullptr);
    NoGridInEmptyRowsOutlineView& outline = *flat.outlineView();
    // The compact style hid the date range; a holder without a column list leaves it so.
    rows->setList(
        ZelmorUI::FlatActivityHolder::ActivityList{{flatRow("Firefox", 60)}, nullptr, std::nullopt});
    EXPECT_TRUE(outline.isColumnHidden(ActivityListController::dateRangeColumnIdentifier()));
    EXPECT_EQ(outline.numberOfRows(), 1);
    rows->setList(ZelmorUI::FlatActivityHolder::ActivityList{
        {flatRow("Firefox", 60), flatRow("Mail", 30)}, nullptr, QStringList{"dateRange", "details"}});
    EXPECT_FALSE(outline.isColumnHidden(ActivityListController::dateRangeColumnIdentifier()));
    EXPECT_TRUE(outline.isColumnHidden(ActivityListController::durationColumnIdentifier()));
    EXPECT_FALSE(outline.isColumnHidden(ActivityListController::detailsColumnIdentifier()));
    EXPECT_EQ(outline.numberOfRows(), 2);
    // No list at all: no rows, and the label says so.
    rows->setList(std::nullopt);
    EXPECT_EQ(outline.numberOfRows(), 0);
    EXPECT_FALSE(flat.noDataLabel()->isHidden());
}

TEST_F(ActivityListControllerTest, CopyWritesTheFormatsAndTheMarkerOrOnlyClears)
{
    makeList();
    holder->setTree(buildTree(threeApps));
    list->reloadData();
    platform::ui::MenuItem copy(QStringLiteral("Copy"), QStringLiteral("copy:"));
    EXPECT_FALSE(list->validateMenuItem(copy));

    list->outlineView()->selectRowIndexes({0, 2}, false);
    EXPECT_TRUE(list->validateMenuItem(copy));
    // Ctrl+C in the outline, with no window and chain around it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::sendEvent(list->outlineView(), &press);
    Pasteboard& general = Pasteboard::general();
    const std::optional<QByteArray> marker =
        general.data(QString::fromLatin1(ZelmorDatabase::kPasteboardSourceType));
    ASSERT_TRUE(marker);
    EXPECT_EQ(*marker, QByteArray("info.vantorex.Zelmor2"));
    const ZelmorUI::ActivityPasteboard::Contents contents = ZelmorUI::ActivityPasteboard::read(general);
    EXPECT_TRUE(contents.text.startsWith(QStringLiteral("Firefox\t5m")));
    EXPECT_TRUE(contents.text.contains(QStringLiteral("\nMail\t")));
    EXPECT_EQ(contents.activities.size(), 2u);

    // A holder that writes nothing: the clipboard is still cleared, no marker.
    general.setString(QStringLiteral("earlier"));
    holder->writes = false;
    list->copySelectedItems();
    EXPECT_TRUE(general.types().isEmpty());
}

TEST_F(ActivityListControllerTest, DraggingLogsTheEventAndStartsOnlyWhenSomethingWasWritten)
{
    std::vector<ZelmorLegacy::AnalyticsWrapper::Event> events;
    ZelmorLegacy::AnalyticsWrapper::setTestSink(
        [&](const ZelmorLegacy::AnalyticsWrapper::Event& event) { events.push_back(event); });
    makeList();
    holder->setTree(buildTree(threeApps));
    list->reloadData();
    NoGridInEmptyRowsOutlineView& outline = *list->outlineView();
    Pasteboard dragged;
    EXPECT_TRUE(list->writeItems(outline, {outline.itemAtRow(0)}, dragged));
    EXPECT_TRUE(dragged.hasType(QString::fromLatin1(ZelmorDatabase::kPasteboardSourceType)));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, QStringLiteral("ActivityListController.writeItemsToPasteboard"));
    EXPECT_EQ(events[0].attributes.value("contentIdentifier").toString(), QStringLiteral("(nil)"));
    EXPECT_EQ(events[0].attributes.value("items.count").toDouble(), 1.0);

    holder->writes = false;
    Pasteboard nothing;
    EXPECT_FALSE(list->writeItems(outline, {outline.itemAtRow(0)}, nothing));
    EXPECT_TRUE(nothing.types().isEmpty());
    ZelmorLegacy::AnalyticsWrapper::setTestSink({});
}

// A real drag blocks on the offscreen platform: the drop comes as the events a
// drag would send, with what the list writes for its rows.
TEST_F(ActivityListControllerTest, AMoveDropOntoAProjectAssignsAndTheDraggedRowsStay)
{
    sidebartest::SidebarFixture f;
    auto sidebar = f.makeProjectList();
    sidebar->view()->resize(300, 600);
    sidebar->view()->show();
    makeList();
    list->view()->show();
    holder->setTree(buildTree({{{"org.gnome.gedit"}, 500}, {{"org.mozilla.firefox"}, 400}, {{"Mail"}, 300}},
                              {f.activityIDs[0], f.activityIDs[1], f.activityIDs[2]}));
    list->reloadData();
    NoGridInEmptyRowsOutlineView& outline = *list->outlineView();
    outline.selectRowIndexes({0, 1}, false);
    const QStringList rows = rowTitles();
    Pasteboard dragged;
    ASSERT_TRUE(list->writeItems(outline, list->itemsAtRows(outline.selectedRowIndexes()), dragged));
    const std::unique_ptr<QMimeData> data(dragged.makeMimeData());
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const auto storedProject = [&](int64_t id) {
        std::optional<int64_t> project;
        f.db->mutate([&](ZelmorDatabase::DatabaseMutator& m) {
            m.disableUndo();
            project = m.appActivity(id)->projectID;
        });
        return project;
    };

    // Into the sidebar (which makes it the drag's target), over the project row,
    // then dropped there.
    BadgeOutlineView& target = *sidebar->outlineView();
    const QPoint home = target.rectOfRow(target.rowForItem(f.project("Home"))).center();
    QDragEnterEvent enter(home, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target.viewport(), &enter);
    QDragMoveEvent over(home, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target.viewport(), &over);
    EXPECT_TRUE(over.isAccepted());
    EXPECT_EQ(over.dropAction(), Qt::MoveAction);
    QDropEvent drop(QPointF(home), offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target.viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::MoveAction);
    EXPECT_EQ(storedProject(f.activityIDs[0]), f.projectIDs.value("Home"));
    EXPECT_EQ(storedProject(f.activityIDs[1]), f.projectIDs.value("Home"));
    EXPECT_EQ(storedProject(f.activityIDs[2]), std::nullopt) << "not dragged";

    // The move took nothing out of the list, nor does one onto the list itself.
    EXPECT_EQ(rowTitles(), rows);
    EXPECT_EQ(outline.selectedRowIndexes(), (QList<int>{0, 1}));
    const QPoint own = outline.rectOfRow(2).center();
    QDragEnterEvent enterList(own, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(outline.viewport(), &enterList);
    QDropEvent back(QPointF(own), offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(outline.viewport(), &back);
    EXPECT_FALSE(back.isAccepted());
    EXPECT_EQ(rowTitles(), rows);
    EXPECT_EQ(list->treeModel().numberOfChildren(nullptr), 3);
}

TEST_F(ActivityListControllerTest, DetailsCellGetsTheDurationOnlyWhenRightAligned)
{
    makeList();
    holder->setTree(buildTree(threeApps));
    list->reloadData();
    NoGridInEmptyRowsOutlineView& outline = *list->outlineView();
    const QModelIndex details = outline.outlineModel()->index(
        0, outline.columnWithIdentifier(ActivityListController::detailsColumnIdentifier()));
    const auto content = [&] {
        return details.data(ZelmorUI::ActivityInfoCell::contentRole)
            .value<ZelmorUI::ActivityInfoCell::Content>();
    };
    EXPECT_FALSE(content().duration);
    EXPECT_EQ(content().elideMode, Qt::ElideMiddle);
    list->durationRightAligned = true;
    list->activityInfoLineBreakMode = Qt::ElideRight;
    EXPECT_EQ(content().duration, 300.0);
    EXPECT_EQ(content().elideMode, Qt::ElideRight);
    EXPECT_EQ(content().title, QStringLiteral("Firefox"));
}

} // namespace

namespace {

// A list with the commands the other list files add: a double-click handler and
// a context menu filler, both counting.
class CommandedList : public ActivityListController {
public:
    QList<int> doubleClickedRows;
    int fills = 0;

    CommandedList()
    {
        addAction(QStringLiteral("doubleClick:"),
                  [this](QObject*) { doubleClickedRows << outlineView()->clickedRow(); });
    }

protected:
    void fillContextMenu(platform::ui::Menu& menu) override
    {
        ++fills;
        menu.addItem(QStringLiteral("Copy"), QStringLiteral("copy:"));
    }
};

TEST_F(ActivityListControllerTest, ADoubleClickOnlySendsItsActionAndTheMenuIsRebuiltOnEachOpening)
{
    platform::ui::Application app;
    CommandedList commanded;
    commanded.view()->resize(600, 400);
    auto tree = std::make_shared<TreeHolder>();
    commanded.setActivityHolder(tree);
    tree->setTree(buildTree({{{"p1", "Firefox"}, 300}, {{"p1", "Mail"}, 100}, {{"p2", "Mail"}, 50}}));
    commanded.reloadData();
    NoGridInEmptyRowsOutlineView& outline = *commanded.outlineView();
    commanded.view()->show();
    QTest::mouseDClick(outline.viewport(), Qt::LeftButton, {}, outline.rectOfRow(0).center());
    EXPECT_EQ(commanded.doubleClickedRows, QList<int>{0});
    EXPECT_FALSE(outline.isItemExpanded(outline.itemAtRow(0)));

    platform::ui::Menu& menu = *commanded.contextMenu();
    commanded.menuNeedsUpdate(menu);
    commanded.menuNeedsUpdate(menu);
    EXPECT_EQ(commanded.fills, 2);
    EXPECT_EQ(menu.numberOfItems(), 1);

    // The rows a command acts on: the selection, unless the click lies outside it.
    outline.selectRowIndexes({0, 1}, false);
    EXPECT_EQ(commanded.clickedOrSelectedRows(), (QList<int>{0, 1}));
    QTest::mouseClick(outline.viewport(), Qt::LeftButton, {}, outline.rectOfRow(0).center());
    outline.selectRowIndexes({1}, false);
    EXPECT_EQ(outline.clickedRow(), 0);
    EXPECT_EQ(commanded.clickedOrSelectedRows(), QList<int>{0});
}

} // namespace

namespace {

TEST_F(ActivityListControllerTest, AListOutlivesAViewItsHostDestroyed)
{
    makeList();
    holder->setTree(buildTree(threeApps));
    list->reloadData();
    auto host = std::make_unique<QWidget>();
    list->view()->setParent(host.get());
    host.reset();
    EXPECT_EQ(list->outlineView(), nullptr);
    list->reloadData();
    list->copySelectedItems();
    EXPECT_TRUE(list->updateDateRangesForSelection().empty());
    list.reset();
}

} // namespace
