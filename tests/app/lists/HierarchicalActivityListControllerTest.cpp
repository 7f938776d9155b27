#include "app/lists/HierarchicalActivityListController.h"
#include "app/lists/PerProjectHierarchicalActivityListController.h"

#include "tests/app/lists/ListFixtures.h"

#include "components/legacy/MainAppPreferences.h"
#include "platform/rx/Creation.h"

#include <QHeaderView>

#include <gtest/gtest.h>

using namespace lists_test;
using ZelmorUI::ActivityListHierarchyNode;

namespace {

// A short name of a row: "p1" for project 1, "p-" for unassigned, else the
// application's name.
QString label(platform::ui::OutlineItem item)
{
    const auto* node = dynamic_cast<const ActivityListHierarchyNode*>(ActivityTreeModel::displayable(item));
    if (!node || node->types().empty()) return QStringLiteral("?");
    const Specifier& last = node->types().back();
    if (last.kind() == Specifier::Kind::project)
        return last.projectID() ? QStringLiteral("p%1").arg(*last.projectID()) : QStringLiteral("p-");
    if (last.kind() == Specifier::Kind::appActivities) return QStringLiteral("[apps]");
    return last.text().value_or(QString());
}

// A list whose "holder recommends expanding all" the test decides.
class TestList : public PerProjectHierarchicalActivityListController {
public:
    bool recommendsAll = false;

protected:
    bool expandAllRecommended() const override { return recommendsAll; }
};

class HierarchicalActivityListControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.view()->resize(600, 400);
        holder = std::make_shared<TreeHolder>();
        list.setActivityHolder(holder);
        list.expansionStateChanged.asObservable()
            .subscribe([this](const platform::rx::Unit&) {
                ++expansionSignals;
                // Sent after the list's own handling: a collapse is already remembered.
                collapsedWhenSignalled = list.manuallyCollapsedItems.size();
            })
            .disposed(bag);
    }

    QStringList openRows()
    {
        QStringList open;
        NoGridInEmptyRowsOutlineView& outline = *list.outlineView();
        for (int row = 0; row < outline.numberOfRows(); ++row)
            if (outline.isItemExpanded(outline.itemAtRow(row))) open << label(outline.itemAtRow(row));
        return open;
    }
    platform::ui::OutlineItem rowLabelled(const QString& wanted)
    {
        NoGridInEmptyRowsOutlineView& outline = *list.outlineView();
        for (int row = 0; row < outline.numberOfRows(); ++row)
            if (label(outline.itemAtRow(row)) == wanted) return outline.itemAtRow(row);
        return nullptr;
    }
    const ZelmorUI::DetailedGroupSpecifierChain& idOf(const QString& wanted)
    {
        return dynamic_cast<const ActivityListHierarchyNode*>(
                   ActivityTreeModel::displayable(rowLabelled(wanted)))
            ->id();
    }

    TestList list;
    std::shared_ptr<TreeHolder> holder;
    platform::rx::DisposeBag bag;
    int expansionSignals = 0;
    size_t collapsedWhenSignalled = 0;
};

// p1 (Firefox, Terminal), unassigned (Mail), p2 (Editor > Report), p3 (Calendar),
// longest first.
const std::vector<Entry> fourProjects{{{"p1", "Firefox"}, 200},
                                      {{"p1", "Terminal"}, 100},
                                      {{"p-", "Mail"}, 150},
                                      {{"p2", "Editor", "Report"}, 120},
                                      {{"p3", "Calendar"}, 50}};

TEST_F(HierarchicalActivityListControllerTest, AutomaticExpansionFollowsThePreferencesAndTheUsersCollapses)
{
    const QString firstN = QStringLiteral("HierarchicalActivityListController_alwaysExpandFirstNChildren");
    const QString unassigned =
        QStringLiteral("HierarchicalActivityListController_alwaysExpandUnassignedItem");
    struct Case {
        const char* name;
        QVariant firstN;       // invalid: unset
        QVariant unassigned;   // invalid: unset
        QStringList collapsed; // top-level rows the user closed before
        bool recommendsAll;
        bool autoExpand;
        QStringList open;
    };
    const Case cases[] = {
        {"defaults", {}, {}, {}, false, true, {"p1", "p-"}},
        {"none of the first", 0, {}, {}, false, true, {"p-"}},
        {"more than there are", 10, {}, {}, false, true, {"p1", "p-", "p2", "Editor", "p3"}},
        {"negative counts as 0", -3, {}, {}, false, true, {"p-"}},
        {"wrong type counts as unset", QStringLiteral("3"), {}, {}, false, true, {"p1", "p-"}},
        {"unassigned off", {}, false, {}, false, true, {"p1"}},
        {"unassigned off, reached by the first rows", 2, false, {}, false, true, {"p1", "p-"}},
        {"the user's collapses stay", 10, {}, {"p1", "p-"}, false, true, {"p2", "Editor", "p3"}},
        {"expand all ignores collapses", {}, {}, {"p1"}, true, true, {"p1", "p-", "p2", "Editor", "p3"}},
        {"automatic expansion off", 10, {}, {}, true, false, {}},
    };
    auto& preferences = ZelmorLegacy::MainAppPreferences::sharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.firstN.typeId() == QMetaType::Int)
            preferences.setInt(c.firstN.toLongLong(), firstN);
        else
            preferences.setObject(c.firstN, firstN);
        if (c.unassigned.typeId() == QMetaType::Bool)
            preferences.setBool(c.unassigned.toBool(), unassigned);
        else
            preferences.setObject(c.unassigned, unassigned);
        holder->setTree(buildTree(fourProjects));
        list.reloadData();
        // What the previous case opened is closed again, and forgotten.
        for (int row = list.outlineView()->numberOfRows() - 1; row >= 0; --row)
            list.outlineView()->collapseItem(list.outlineView()->itemAtRow(row));
        list.manuallyCollapsedItems.clear();
        for (const QString& row : c.collapsed)
            list.manuallyCollapsedItems.insert(idOf(row));
        list.recommendsAll = c.recommendsAll;
        list.shouldAutoExpandIfRecommended = c.autoExpand;
        // A new tree of the same groups.
        holder->setTree(buildTree(fourProjects));
        list.autoExpandAfterReload();
        EXPECT_EQ(openRows(), c.open);
    }
    preferences.setObject({}, firstN);
    preferences.setObject({}, unassigned);
}

TEST_F(HierarchicalActivityListControllerTest, ALoneTopLevelRowOpensEvenWhenTheUserClosedIt)
{
    holder->setTree(buildTree({{{"p1", "Firefox"}, 200}, {{"p1", "Terminal"}, 100}}));
    list.autoExpandAfterReload();
    EXPECT_EQ(openRows(), QStringList{"p1"});
    list.outlineView()->collapseItem(rowLabelled("p1"));
    EXPECT_EQ(list.manuallyCollapsedItems.size(), 1);
    holder->setTree(buildTree({{{"p1", "Firefox"}, 200}, {{"p1", "Terminal"}, 100}}));
    list.autoExpandAfterReload();
    EXPECT_EQ(openRows(), QStringList{"p1"});
}

TEST_F(HierarchicalActivityListControllerTest, CollapsedTopLevelRowsAreRememberedForTheListsLife)
{
    holder->setTree(buildTree(fourProjects));
    list.autoExpandAfterReload();
    ASSERT_EQ(openRows(), (QStringList{"p1", "p-"}));
    // Closed, opened again by hand: still remembered, so the next tree leaves it closed.
    list.outlineView()->collapseItem(rowLabelled("p1"));
    list.outlineView()->expandItem(rowLabelled("p1"));
    holder->setTree(buildTree(fourProjects));
    list.outlineView()->collapseItem(rowLabelled("p1"));
    holder->setTree(buildTree(fourProjects));
    list.autoExpandAfterReload();
    EXPECT_EQ(openRows(), QStringList{"p-"});
    // Collapsing a deeper row is not remembered.
    list.outlineView()->expandItem(rowLabelled("p2"));
    list.outlineView()->collapseItem(rowLabelled("Editor"));
    EXPECT_EQ(list.manuallyCollapsedItems.size(), 1);
}

TEST_F(HierarchicalActivityListControllerTest, OpeningARowOpensChainsOfSingleChildrenButNotALoneSection)
{
    list.shouldAutoExpandIfRecommended = false;
    holder->setTree(buildTree({{{"p1", "Editor", "Report", "Draft"}, 100},
                               {{"p2", "[apps]", "Mail"}, 90},
                               {{"p2", "[apps]", "Calendar"}, 80},
                               {{"p3", "Firefox", "Docs"}, 70},
                               {{"p3", "Terminal"}, 60}}));
    list.autoExpandAfterReload();
    EXPECT_TRUE(openRows().isEmpty());
    list.outlineView()->expandItem(rowLabelled("p1"));
    EXPECT_EQ(openRows(), (QStringList{"p1", "Editor", "Report"}));
    // A lone section of plain activities is not opened as a chain.
    list.outlineView()->expandItem(rowLabelled("p2"));
    EXPECT_FALSE(list.outlineView()->isItemExpanded(rowLabelled("[apps]")));
    // Children whose one child is a leaf open with their parent.
    list.outlineView()->expandItem(rowLabelled("p3"));
    EXPECT_TRUE(list.outlineView()->isItemExpanded(rowLabelled("Firefox")));
}

TEST_F(HierarchicalActivityListControllerTest, EveryExpansionAndCollapseIsAnnouncedAfterTheListsHandling)
{
    holder->setTree(buildTree(fourProjects));
    list.autoExpandAfterReload();
    // p1 and p- opened automatically (Mail is a leaf: nothing more opens).
    EXPECT_EQ(expansionSignals, 2);
    list.outlineView()->collapseItem(rowLabelled("p1"));
    EXPECT_EQ(expansionSignals, 3);
    EXPECT_EQ(collapsedWhenSignalled, 1u);
    // The silent re-opening of a reload is not announced.
    holder->setTree(buildTree(fourProjects));
    list.reloadData();
    EXPECT_EQ(expansionSignals, 3);
    EXPECT_EQ(openRows(), QStringList{"p-"});
}

TEST_F(HierarchicalActivityListControllerTest, HeadersSortUntilTheHostGivesTheOrder)
{
    std::vector<platform::ui::SortDescriptor> sent;
    list.sortDescriptor.asObservable()
        .subscribe([&](const platform::ui::SortDescriptor& descriptor) { sent.push_back(descriptor); })
        .disposed(bag);
    NoGridInEmptyRowsOutlineView& outline = *list.outlineView();
    const int duration = outline.columnWithIdentifier(ActivityListController::durationColumnIdentifier());
    const int dateRange = outline.columnWithIdentifier(ActivityListController::dateRangeColumnIdentifier());
    Q_EMIT outline.header()->sectionClicked(dateRange);
    Q_EMIT outline.header()->sectionClicked(dateRange);
    Q_EMIT outline.header()->sectionClicked(duration);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], ActivityTreeModel::dateRangeStartDatePrototype());
    EXPECT_EQ(sent[1], ActivityTreeModel::dateRangeStartDatePrototype().reversed());
    EXPECT_EQ(sent[2].key, ActivityTreeModel::durationPrototype().key);

    // A host's own order: the headers no longer sort.
    HierarchicalActivityListController fixed;
    const platform::rx::BehaviorRelay<ZelmorUI::HierarchySortDescriptor> order{
        ZelmorUI::HierarchySortDescriptor(ActivityTreeModel::durationPrototype())};
    const platform::rx::BehaviorRelay<std::shared_ptr<const ZelmorUI::HierarchicalGroupingMode>> mode{
        nullptr};
    fixed.prepare(nullptr, QStringLiteral("Reports"),
                  platform::rx::just(ZelmorDatabase::DateRangeHolder{0, 1}),
                  platform::rx::just(std::vector<ZelmorDatabase::AppActivityWithStrings>{}),
                  platform::rx::just(std::vector<ZelmorDatabase::TaskActivity>{}),
                  platform::rx::just(std::vector<ZelmorDatabase::TaskActivity>{}),
                  platform::rx::just(std::vector<int64_t>{}), mode.asObservable(), platform::rx::just(0.0),
                  order.asObservable(), platform::rx::just(true), nullptr);
    std::vector<platform::ui::SortDescriptor> fixedSent;
    fixed.sortDescriptor.asObservable()
        .subscribe([&](const platform::ui::SortDescriptor& descriptor) { fixedSent.push_back(descriptor); })
        .disposed(bag);
    ASSERT_EQ(fixedSent.size(), 1u); // the outline's first descriptor, replayed
    Q_EMIT fixed.outlineView()->header()->sectionClicked(
        fixed.outlineView()->columnWithIdentifier(ActivityListController::dateRangeColumnIdentifier()));
    EXPECT_EQ(fixedSent.size(), 1u);
    EXPECT_TRUE(dynamic_cast<ZelmorUI::HierarchicalActivityHolder*>(fixed.activityHolder().get()));
    EXPECT_EQ(fixed.contentIdentifier, QStringLiteral("Reports"));
}

} // namespace

namespace {

class Mode : public ZelmorUI::HierarchicalGroupingMode {
public:
    explicit Mode(bool dates) : m_dates(dates) {}
    bool showsDateRanges() const override { return m_dates; }
    QString title() const override { return {}; }
    QString printedName() const override { return {}; }
    platform::ui::SortDescriptor sortDescriptor() const override { return ZelmorUI::durationPrototype(); }
    void build(const ZelmorUI::HierarchyInput&, ZelmorUI::HierarchyBuilder&) const override {}

private:
    bool m_dates;
};

TEST_F(HierarchicalActivityListControllerTest, OnlyGroupingsWithDateRangesShowTheirColumn)
{
    NoGridInEmptyRowsOutlineView& outline = *list.outlineView();
    const QString dateRange = ActivityListController::dateRangeColumnIdentifier();
    const QString duration = ActivityListController::durationColumnIdentifier();
    outline.setColumnHidden(duration, true);
    list.updateDateRangeColumn(Mode(false));
    EXPECT_TRUE(outline.isColumnHidden(dateRange));
    EXPECT_FALSE(outline.isColumnHidden(duration));
    list.updateDateRangeColumn(Mode(true));
    EXPECT_FALSE(outline.isColumnHidden(dateRange));
}

} // namespace
