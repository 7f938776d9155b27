#include "app/lists/ActivityListController.h"

#include "components/database/PasteboardIDWrapper.h"
#include "components/database/PerformanceLogger.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/ActivityInfoCell.h"
#include "components/ui/ActivityListHierarchyNode.h"
#include "components/ui/ActivityPasteboard.h"
#include "components/ui/ActivityWrapper.h"
#include "components/ui/Appearance.h"
#include "components/ui/BatchCreateTasksBehavior.h"
#include "components/ui/DateRangeCell.h"
#include "components/ui/DateRangesForItems.h"
#include "components/ui/DurationCell.h"
#include "components/ui/FlatActivityGroup.h"
#include "components/ui/GraphEmptyMessage.h"
#include "components/ui/TextFieldWithLinkSupport.h"
#include "platform/ui/KeyboardState.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Pasteboard.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <mutex>

using platform::ui::OutlineItem;
using platform::ui::OutlineView;
using platform::ui::Pasteboard;
using platform::ui::SortDescriptor;
using platform::ui::TableColumn;

namespace {

const QString copyAction = QStringLiteral("copy:");

} // namespace

QString ActivityListController::dateRangeColumnIdentifier()
{
    static const QString identifier = QStringLiteral("dateRange");
    return identifier;
}

QString ActivityListController::durationColumnIdentifier()
{
    static const QString identifier = QStringLiteral("duration");
    return identifier;
}

QString ActivityListController::detailsColumnIdentifier()
{
    static const QString identifier = QStringLiteral("details");
    return identifier;
}

bool ActivityListController::drawAllSeparators()
{
    static std::once_flag once;
    static bool value = false;
    std::call_once(once, [] {
        value = ZelmorLegacy::MainAppPreferences::sharedInstance()
                    .getBool(QStringLiteral("ActivityListController_drawAllSeparators"))
                    .value_or(false);
    });
    return value;
}

ActivityListController::ActivityListController(QObject* parent) : ViewController(parent)
{
    addAction(copyAction, [this](QObject*) { copySelectedItems(); });
}

ActivityListController::~ActivityListController()
{
    // The outline asks its data source while it goes; it must not find this one.
    if (m_outlineView) {
        m_outlineView->setDelegate(nullptr);
        m_outlineView->setDataSource(nullptr);
    }
    disposeBag.dispose();
}

void ActivityListController::setActivityHolder(std::shared_ptr<ZelmorUI::ActivityHolder> holder)
{
    m_model.setHolder(std::move(holder));
}

QWidget* ActivityListController::loadView()
{
    auto* view = new QWidget;
    auto* stack = new QStackedLayout(view);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(0, 0, 0, 0);

    m_outlineView = new NoGridInEmptyRowsOutlineView(drawAllSeparators(), view);
    m_outlineView->setFrameShape(QFrame::NoFrame);
    const auto column = [](const QString& identifier, const QString& title, int width, int minWidth,
                           int maxWidth) {
        TableColumn made;
        made.identifier = identifier;
        made.title = title;
        made.width = width;
        made.minWidth = minWidth;
        made.maxWidth = maxWidth;
        return made;
    };
    const TableColumn dateRange =
        column(dateRangeColumnIdentifier(),
               QCoreApplication::translate("ActivityListController", "Time",
                                           "Header of the column with the time span of each row."),
               140, 90, 400);
    const TableColumn duration =
        column(durationColumnIdentifier(),
               QCoreApplication::translate("ActivityListController", "Duration",
                                           "Header of the column with the duration of each row."),
               70, 55, 160);
    const TableColumn details =
        column(detailsColumnIdentifier(),
               QCoreApplication::translate("ActivityListController", "Activity",
                                           "Header of the column that names each row's activity."),
               300, 120, 100000);
    // The details column comes last: it takes the remaining width.
    m_outlineView->addTableColumn(dateRange);
    m_outlineView->addTableColumn(duration);
    m_outlineView->addTableColumn(details);
    // The last column also holds the disclosure triangles.
    m_outlineView->setTreePosition(m_outlineView->columnWithIdentifier(detailsColumnIdentifier()));

    m_noDataLabel = new QLabel(view);
    m_noDataLabel->setAlignment(Qt::AlignCenter);
    m_noDataLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(m_noDataLabel);
    stack->addWidget(m_outlineView);
    return view;
}

void ActivityListController::viewDidLoad()
{
    NoGridInEmptyRowsOutlineView* outline = m_outlineView;
    if (outline) {
        outline->viewport()->setAutoFillBackground(false);
        outline->setAttribute(Qt::WA_TranslucentBackground);
        // The cells of the three columns.
        outline->setItemDelegateForColumn(outline->columnWithIdentifier(dateRangeColumnIdentifier()),
                                          new ZelmorUI::DateRangeCell(outline));
        outline->setItemDelegateForColumn(outline->columnWithIdentifier(durationColumnIdentifier()),
                                          new ZelmorUI::DurationCell(outline));
        outline->setItemDelegateForColumn(outline->columnWithIdentifier(detailsColumnIdentifier()),
                                          new ZelmorUI::ActivityInfoCell(outline));
        // Rows may be dragged anywhere, as a copy, a move or a link.
        const Qt::DropActions every = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        outline->setDraggingSourceOperationMask(every, false);
        outline->setDraggingSourceOperationMask(every, true);
        m_menu = std::make_unique<platform::ui::Menu>();
        m_menu->setDelegate(this);
        outline->setMenu(m_menu.get());
        outline->setCopyHandler([this] { copySelectedItems(); });
        // The two sortable columns; a list starts sorted by duration.
        outline->setSortDescriptorPrototype(dateRangeColumnIdentifier(),
                                            ActivityTreeModel::dateRangeStartDatePrototype());
        outline->setSortDescriptorPrototype(durationColumnIdentifier(),
                                            ActivityTreeModel::durationPrototype());
        outline->setSortDescriptors({ActivityTreeModel::durationPrototype()});
        outline->setDoubleAction(QStringLiteral("doubleClick:"), this);
        outline->setItemIdentity(ActivityTreeModel::itemIdentity());
        outline->setDelegate(this);
        outline->setDataSource(this);
    }
    if (m_noDataLabel) {
        m_noDataLabel->setText(ZelmorUI::GraphEmptyMessage::noData());
        ZelmorUI::convertToLabelStyle(m_noDataLabel);
        m_noDataLabel->setAutoFillBackground(false);
        QPalette palette = m_noDataLabel->palette();
        palette.setColor(QPalette::WindowText, ZelmorUI::Appearance::colors().brightLabel);
        m_noDataLabel->setPalette(palette);
        m_noDataLabel->setVisible(!drawAllSeparators());
    }
}

void ActivityListController::viewDidLayout()
{
    if (m_outlineView) m_outlineView->sizeLastColumnToFit();
}

namespace {

void applyCommonStyle(NoGridInEmptyRowsOutlineView& outline)
{
    outline.setAlternatingRowColors(false);
    outline.setRowHeight(qRound(ZelmorUI::Appearance::size().activityListRowHeight));
    if (!ZelmorUI::Appearance::hasHighContrastAppearance(&outline))
        outline.setGridColor(ZelmorUI::Appearance::colors().mutedGrid);
    outline.setGridStyle(OutlineView::GridStyle::horizontalLines);
}

} // namespace

void ActivityListController::applyCompactStyle()
{
    if (!m_outlineView) return;
    m_outlineView->setHeaderVisible(false);
    m_outlineView->setColumnHidden(dateRangeColumnIdentifier(), true);
    applyCommonStyle(*m_outlineView);
    if (const auto duration = m_outlineView->tableColumn(durationColumnIdentifier()))
        m_outlineView->setColumnWidth(durationColumnIdentifier(), duration->minWidth);
}

void ActivityListController::applyDefaultStyle()
{
    if (!m_outlineView) return;
    applyCommonStyle(*m_outlineView);
    if (m_outlineView->columnWidth(durationColumnIdentifier()) <= defaultDurationColumnWidth)
        m_outlineView->setColumnWidth(durationColumnIdentifier(), defaultDurationColumnWidth);
}

void ActivityListController::reloadData()
{
    NoGridInEmptyRowsOutlineView* outline = m_outlineView;
    if (!outline) return;
    const QString eventName = QString::fromLatin1(metaObject()->className()) + QStringLiteral(".reloadData");
    ZelmorDatabase::PerformanceLogger::logEvent(
        eventName, std::nullopt, std::nullopt, this, true, false, false, [&] {
            m_reloading = true;
            // The tree shown so far stays alive until the reload is over: the outline's
            // nodes and the remembered items point into it.
            const ActivityTreeModel::Snapshot previous = m_model.takeSnapshot();
            QList<int> selectedRows;
            const int rowCount = outline->numberOfRows();
            for (int row : outline->selectedRowIndexes())
                if (row >= 0 && row < rowCount) selectedRows.append(row);
            const QList<OutlineItem> before = itemsAtRows(selectedRows);

            // Open and selected rows come back by identity (see setItemIdentity).
            outline->reloadData();

            if (const std::optional<QSet<QString>> visible = m_model.visibleColumnIdentifiers())
                for (const TableColumn& column : outline->tableColumns())
                    if (outline->isColumnHidden(column.identifier) == visible->contains(column.identifier))
                        outline->setColumnHidden(column.identifier, !visible->contains(column.identifier));

            m_reloading = false;
            // Published again unless the same groups, with the same time, are selected
            // at the same rows: gathering a big selection's ranges is the dearest part.
            const QList<int> after = outline->selectedRowIndexes();
            if (after.isEmpty() || after != selectedRows ||
                !ActivityTreeModel::sameContent(itemsAtRows(after), before))
                dateRangesForSelectedActivities.accept(updateDateRangesForSelection());
        });

    if (m_noDataLabel) {
        const bool hasRows = m_model.holder() && m_model.numberOfChildren(nullptr) > 0;
        m_noDataLabel->setVisible(!(drawAllSeparators() || hasRows));
    }
    Q_EMIT didReload();
}

void ActivityListController::createTasksFromSelectedActivities(
    const std::optional<ZelmorDatabase::Project>& suggestedProject)
{
    std::vector<const ZelmorUI::ActivityListDisplayable*> displayables;
    if (m_outlineView) {
        // Ascending, as the outline gives them; rows without a displayable drop out.
        for (platform::ui::OutlineItem item : itemsAtRows(clickedOrSelectedRows()))
            if (const ZelmorUI::ActivityListDisplayable* displayable = ActivityTreeModel::displayable(item))
                displayables.push_back(displayable);
    }
    // The span covers every row, also those that only hold time entries.
    const std::vector<ZelmorDatabase::DateRangeHolder> ranges = ZelmorUI::getDateRangesForItems(displayables);
    if (!db || !queueForLongRunningTasks) return;
    if (ranges.empty()) return;
    double start = ranges.front().startDate;
    double end = ranges.front().endDate;
    for (const ZelmorDatabase::DateRangeHolder& range : ranges) {
        if (range.startDate < start) start = range.startDate;
        if (range.endDate > end) end = range.endDate;
    }
    // The sorted array sorts stably: equal starts keep their row order.
    ZelmorUI::SortedAppActivities activities(
        [](const ZelmorDatabase::AppActivityWithStrings& a) { return a.activity.startDate; },
        appActivitiesOfDisplayables(displayables));
    if (activities.size() == 0) return;
    ZelmorUI::BatchCreateTasksBehavior::createTasks(
        db, std::move(activities), ZelmorDatabase::DateRangeHolder{start, end}, suggestedProject,
        platform::ui::KeyboardState::isOptionKeyDown(), ZelmorUI::WorkQueue(queueForLongRunningTasks.data()),
        this);
}

std::vector<ZelmorDatabase::AppActivityWithStrings> ActivityListController::appActivitiesOfDisplayables(
    const std::vector<const ZelmorUI::ActivityListDisplayable*>& displayables)
{
    std::vector<ZelmorDatabase::AppActivityWithStrings> result;
    for (const ZelmorUI::ActivityListDisplayable* displayable : displayables) {
        std::vector<ZelmorDatabase::AppActivityWithStrings> contribution;
        if (const auto* node = dynamic_cast<const ZelmorUI::ActivityListHierarchyNode*>(displayable))
            contribution = ZelmorUI::appActivities(node->activityTree());
        else if (const auto* group = dynamic_cast<const ZelmorUI::FlatActivityGroupProtocol*>(displayable))
            contribution = group->appActivities();
        result.insert(result.end(), std::make_move_iterator(contribution.begin()),
                      std::make_move_iterator(contribution.end()));
    }
    return result;
}

std::vector<ZelmorDatabase::DateRangeHolder> ActivityListController::updateDateRangesForSelection()
{
    if (!m_outlineView) return {};
    // A row's ranges hold those of the rows below it, so selected rows inside a
    // selected row add nothing: left out, as a year's selection would gather its
    // activities many times over.
    NoGridInEmptyRowsOutlineView& outline = *m_outlineView;
    QList<int> outermost;
    int enclosingLevel = -1;
    int scanned = 0;
    for (int row : outline.selectedRowIndexes()) {
        if (!outermost.isEmpty() && enclosingLevel >= 0) {
            // Inside while every row from the enclosing one down to this one lies deeper.
            bool inside = true;
            for (scanned = qMax(scanned, outermost.last() + 1); scanned <= row; ++scanned)
                if (outline.levelForRow(scanned) <= enclosingLevel) {
                    inside = false;
                    break;
                }
            if (inside) continue;
        }
        outermost.append(row);
        enclosingLevel = outline.levelForRow(row);
        scanned = row + 1;
    }
    return m_model.collapsedDateRanges(itemsAtRows(outermost));
}

QList<int> ActivityListController::clickedOrSelectedRows()
{
    if (!m_outlineView) return {};
    const QList<int> selected = m_outlineView->selectedRowIndexes();
    const int clicked = m_outlineView->clickedRow();
    if (clicked < 0 || selected.contains(clicked)) return selected;
    return {clicked};
}

QList<OutlineItem> ActivityListController::itemsAtRows(const QList<int>& rows)
{
    QList<OutlineItem> items;
    if (!m_outlineView) return items;
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    for (int row : sorted)
        if (OutlineItem item = m_outlineView->itemAtRow(row)) items.append(item);
    return items;
}

void ActivityListController::copySelectedItems()
{
    if (!m_outlineView) return;
    Pasteboard& pasteboard = Pasteboard::general();
    pasteboard.clearContents();
    writeItemsWithMarker(itemsAtRows(m_outlineView->selectedRowIndexes()), pasteboard);
}

bool ActivityListController::writeItemsWithMarker(const QList<OutlineItem>& items, Pasteboard& pasteboard)
{
    if (!m_model.holder()) return false;
    ZelmorUI::ActivityPasteboard::registerTypes();
    if (!m_model.writeItems(items, pasteboard)) return false;
    pasteboard.setData(QString::fromLatin1(ZelmorDatabase::kPasteboardSourceType),
                       QByteArray(ZelmorDatabase::kPasteboardSourceValue));
    return true;
}

bool ActivityListController::validateMenuItem(platform::ui::MenuItem& item)
{
    if (item.action() == copyAction) return m_outlineView && !m_outlineView->selectedRowIndexes().isEmpty();
    if (item.action().isEmpty()) return false;
    return respondsTo(item.action());
}

int ActivityListController::numberOfChildren(OutlineView&, OutlineItem item)
{
    return m_model.holder() ? m_model.numberOfChildren(item) : 0;
}

OutlineItem ActivityListController::child(OutlineView&, int index, OutlineItem item)
{
    return m_model.child(index, item);
}

bool ActivityListController::appendChildren(OutlineView&, OutlineItem item,
                                            std::vector<OutlineItem>& children)
{
    if (!m_model.holder()) return true;
    // The holder's stored child list, one item per row: a year's tree loads fast.
    const ZelmorUI::ActivityHolder& holder = *m_model.holder();
    const std::vector<ZelmorUI::ActivityHolder::Item>& items =
        holder.children(ActivityTreeModel::displayable(item));
    const size_t count = std::min(
        items.size(), size_t(qMax(0, holder.numberOfChildren(ActivityTreeModel::displayable(item)))));
    children.insert(children.end(), items.begin(), items.begin() + std::ptrdiff_t(count));
    return true;
}

bool ActivityListController::isItemExpandable(OutlineView&, OutlineItem item)
{
    return m_model.holder() && m_model.isItemExpandable(item);
}

QVariant ActivityListController::objectValue(OutlineView&, const QString& column, OutlineItem item, int role)
{
    return cellValue(column, item, role);
}

QVariant ActivityListController::cellValue(const QString& column, OutlineItem item, int role)
{
    const ActivityTreeModel::Row row = m_model.row(item);
    if (!row.displayable) return {};
    if (column == dateRangeColumnIdentifier()) {
        if (role == ZelmorUI::DateRangeCell::dateRangeRole && row.dateRange)
            return QVariant::fromValue(*row.dateRange);
        if (role == Qt::DisplayRole && row.dateRange) return ZelmorUI::DateRangeCell::text(*row.dateRange);
    } else if (column == durationColumnIdentifier()) {
        if (role == ZelmorUI::DurationCell::durationRole) return row.duration;
        if (role == Qt::DisplayRole) return ZelmorUI::DurationCell::text(row.duration);
    } else if (column == detailsColumnIdentifier()) {
        ZelmorUI::ActivityInfoCell::Content content;
        content.elideMode = activityInfoLineBreakMode;
        content.firstDetail = row.firstDetail;
        content.secondDetail = row.secondDetail;
        content.title = row.title;
        if (durationRightAligned) content.duration = row.duration;
        if (role == ZelmorUI::ActivityInfoCell::contentRole) return QVariant::fromValue(content);
        if (role == Qt::DisplayRole) return ZelmorUI::ActivityInfoCell::plainText(content);
        if (role == Qt::ToolTipRole)
            return ZelmorUI::ActivityInfoCell::toolTip(ZelmorUI::ActivityInfoCell::plainText(content));
    }
    return {};
}

bool ActivityListController::writeItems(OutlineView&, const QList<OutlineItem>& items, Pasteboard& pasteboard)
{
    ZelmorLegacy::AnalyticsWrapper::logEvent(
        QStringLiteral("ActivityListController.writeItemsToPasteboard"),
        {{QStringLiteral("contentIdentifier"), contentIdentifier.value_or(QStringLiteral("(nil)"))},
         {QStringLiteral("items.count"),
          ZelmorLegacy::AnalyticsWrapper::roundNumberToLogScale(static_cast<double>(items.size()))}},
        1.0, 0);
    return writeItemsWithMarker(items, pasteboard);
}

void ActivityListController::selectionDidChange(OutlineView&)
{
    if (m_reloading) return;
    dateRangesForSelectedActivities.accept(updateDateRangesForSelection());
}

void ActivityListController::itemDidExpand(OutlineView&, OutlineItem item)
{
    outlineViewItemDidExpand(item);
}

void ActivityListController::itemDidCollapse(OutlineView&, OutlineItem item)
{
    outlineViewItemDidCollapse(item);
}

void ActivityListController::menuNeedsUpdate(platform::ui::Menu& menu)
{
    menu.removeAllItems();
    fillContextMenu(menu);
}
