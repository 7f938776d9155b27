#include "app/lists/MultiColumnActivityListController.h"

#include "tests/app/lists/ListFixtures.h"

#include "components/legacy/MainAppPreferences.h"
#include "components/ui/ActivityInfoCell.h"
#include "components/ui/ReportColumn.h"
#include "components/ui/ReportColumnGrouping.h"
#include "components/ui/ReportColumnGroupingWithContext.h"
#include "components/ui/ReportContext.h"
#include "components/ui/ReportRow.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

#include <gtest/gtest.h>

#include <set>

using namespace lists_test;
using ZelmorUI::ReportColumnType;
using Shared = MultiColumnActivityListController::SharedColumn;

namespace {

std::shared_ptr<const ZelmorUI::ReportColumnGroupingWithContext> reportContext()
{
    return std::make_shared<const ZelmorUI::ReportColumnGroupingWithContext>(
        std::make_shared<const ZelmorUI::ReportColumnGrouping>(),
        std::make_shared<const ZelmorUI::ReportContext>());
}

std::shared_ptr<const ZelmorUI::FlatActivityGroupProtocol> reportRow(const QString& title, double seconds)
{
    using Descriptor = ZelmorUI::ReportRowDescriptorWithHash;
    const Descriptor descriptor(Descriptor::bit(ReportColumnType::title), std::nullopt, title, {},
                                {0, seconds});
    auto source = std::make_shared<const ZelmorUI::ReportRow::Source>(
        ZelmorUI::ReportRow::Source{reportContext(), nullptr, nullptr});
    return std::make_shared<ZelmorUI::ReportRow>(descriptor, source, std::vector<int64_t>{},
                                                 std::vector<ZelmorDatabase::DateRangeHolder>{{0, seconds}},
                                                 seconds);
}

// Reports every size it is asked for; rows from `tooWideFrom` on ask for more
// than any column allows.
class CountingCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    mutable std::vector<int> rowsAsked;
    int tooWideFrom = 1 << 30;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        rowsAsked.push_back(index.row());
        return {index.row() >= tooWideFrom ? 100000 : 40 + index.row() % 7, 20};
    }
};

class MultiColumnActivityListControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.view()->resize(900, 300);
        list.prepare(nullptr, QStringLiteral("Reports"), holder, nullptr);
    }
    int column(ReportColumnType type) const
    {
        return list.outlineView()->columnWithIdentifier(ZelmorUI::columnIdentifier(type));
    }
    void show(int rows)
    {
        ZelmorUI::FlatActivityHolder::ActivityList value;
        for (int i = 0; i < rows; ++i)
            value.items.push_back(reportRow(QStringLiteral("Row %1").arg(i), 60.0 * (i + 1)));
        value.context = reportContext();
        holder->setList(value);
    }

    MultiColumnActivityListController list;
    std::shared_ptr<ListHolder> holder = std::make_shared<ListHolder>();
};

TEST_F(MultiColumnActivityListControllerTest, ShowsTheReportColumnsInOrderWithAHeaderAndNoSortOrder)
{
    NoGridInEmptyRowsOutlineView& outline = *list.outlineView();
    QStringList identifiers;
    for (const platform::ui::TableColumn& tableColumn : outline.tableColumns())
        identifiers << tableColumn.identifier;
    QStringList expected;
    for (const ZelmorUI::ReportColumn* report : ZelmorUI::ReportColumnGrouping::allColumns())
        expected << report->columnIdentifier();
    EXPECT_EQ(identifiers, expected);
    EXPECT_FALSE(outline.header()->isHidden());
    EXPECT_TRUE(outline.sortDescriptors().isEmpty());
    EXPECT_EQ(outline.indentation(), 0);
}

TEST_F(MultiColumnActivityListControllerTest, CellsComeFromTheReportColumnsAndNeedAContext)
{
    show(2);
    NoGridInEmptyRowsOutlineView& outline = *list.outlineView();
    const QModelIndex title = outline.outlineModel()->index(1, column(ReportColumnType::title));
    const auto content =
        title.data(ZelmorUI::ActivityInfoCell::contentRole).value<ZelmorUI::ActivityInfoCell::Content>();
    EXPECT_EQ(content.title, QStringLiteral("Row 1"));
    EXPECT_EQ(
        outline.outlineModel()->index(1, column(ReportColumnType::duration)).data(Qt::DisplayRole).toString(),
        QStringLiteral("2m"));

    // A list without a report context: the rows stay, their cells are empty.
    ZelmorUI::FlatActivityHolder::ActivityList bare;
    bare.items = {reportRow(QStringLiteral("Row"), 60)};
    holder->setList(bare);
    EXPECT_EQ(outline.numberOfRows(), 1);
    EXPECT_FALSE(
        outline.outlineModel()->index(0, column(ReportColumnType::title)).data(Qt::DisplayRole).isValid());
    // Rows that are not report rows get no cells either.
    holder->setList(
        ZelmorUI::FlatActivityHolder::ActivityList{{flatRow("Firefox", 60)}, reportContext(), std::nullopt});
    EXPECT_FALSE(
        outline.outlineModel()->index(0, column(ReportColumnType::duration)).data(Qt::DisplayRole).isValid());
}

TEST_F(MultiColumnActivityListControllerTest, SharedWidthsScaleByWhatIsLeftAndLimitsWin)
{
    struct Case {
        const char* name;
        double available;
        std::vector<Shared> columns;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"50 then 33.3", 100, {{100, 10, 1000}, {100, 10, 1000}}, {50, 33}},
        {"a minimum wins", 100, {{100, 70, 1000}, {100, 10, 1000}}, {70, 23}},
        {"a maximum wins", 100, {{100, 10, 20}, {100, 10, 1000}}, {20, 44}},
        {"nothing desired keeps the factor at 1", 50, {{0.5, 0, 1000}}, {1}},
        // What a column got, not what it desired, leaves the remaining desire.
        {"three columns", 300, {{300, 10, 1000}, {200, 10, 1000}, {100, 10, 1000}}, {150, 67, 22}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MultiColumnActivityListController::distributeWidths(c.available, c.columns), c.widths)
            << c.name;
}

TEST_F(MultiColumnActivityListControllerTest, FittingMeasuresTheVisibleRowsAndFiftyAroundThemUpToTheMaximum)
{
    show(500);
    NoGridInEmptyRowsOutlineView& outline = *list.outlineView();
    auto* cell = new CountingCell(&outline);
    const int notes = column(ReportColumnType::notes);
    outline.setItemDelegateForColumn(notes, cell);
    const platform::ui::TableColumn definition = outline.tableColumns().at(notes);

    const auto [first, visible] = outline.visibleRows();
    ASSERT_EQ(first, 0);
    ASSERT_GT(visible, 0);
    cell->rowsAsked.clear();
    const int width = list.fittingWidthOfColumn(notes);
    const std::set<int> asked(cell->rowsAsked.begin(), cell->rowsAsked.end());
    EXPECT_EQ(asked.size(), size_t(visible + 50));
    EXPECT_EQ(*asked.rbegin(), visible + 49);
    EXPECT_EQ(width, std::clamp(46, definition.minWidth, definition.maxWidth));

    outline.scrollRowToVisible(300);
    const auto [top, shown] = outline.visibleRows();
    cell->rowsAsked.clear();
    list.fittingWidthOfColumn(notes);
    const std::set<int> around(cell->rowsAsked.begin(), cell->rowsAsked.end());
    ASSERT_FALSE(around.empty());
    EXPECT_EQ(*around.begin(), top - 50);
    EXPECT_EQ(*around.rbegin(), top + shown + 50 - 1);

    // The first cell that reaches the maximum ends the search.
    cell->tooWideFrom = top - 40;
    cell->rowsAsked.clear();
    EXPECT_EQ(list.fittingWidthOfColumn(notes), definition.maxWidth);
    EXPECT_EQ(*std::max_element(cell->rowsAsked.begin(), cell->rowsAsked.end()), top - 40);
}

TEST_F(MultiColumnActivityListControllerTest, AutoResizingGivesNarrowContentsTheirWidthsUnlessSwitchedOff)
{
    show(3);
    NoGridInEmptyRowsOutlineView& outline = *list.outlineView();
    const QString duration = ZelmorUI::columnIdentifier(ReportColumnType::duration);
    const QString title = ZelmorUI::columnIdentifier(ReportColumnType::title);
    outline.setColumnWidth(title, 400);
    outline.setColumnWidth(duration, 300);
    list.autoResizeColumns();
    EXPECT_EQ(outline.columnWidth(duration), list.fittingWidthOfColumn(column(ReportColumnType::duration)));
    EXPECT_LT(outline.columnWidth(duration), 300);
    EXPECT_EQ(outline.columnWidth(title), list.fittingWidthOfColumn(column(ReportColumnType::title)));

    ZelmorLegacy::MainAppPreferences::sharedInstance().setBool(
        false, QStringLiteral("MultiColumnActivityListController_autoResizeColumns"));
    outline.setColumnWidth(title, 400);
    list.autoResizeColumns();
    EXPECT_EQ(outline.columnWidth(title), 400);
}

} // namespace
