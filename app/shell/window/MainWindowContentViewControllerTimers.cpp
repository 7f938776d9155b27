// The content view's time-entry popovers (add, start, edit) and the batch
// creation of time entries from the shown activities.
#include "app/lists/GroupingListViewController.h"
#include "app/shell/MainWindowController.h"
#include "app/shell/window/MainWindowContentViewController.h"

#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/HelperPreferences.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/ActivityListViewModel.h"
#include "components/ui/AddOrEditTaskActivityController.h"
#include "components/ui/BatchCreateTaskPreviewFactory.h"
#include "components/ui/BatchCreateTasksBehavior.h"
#include "components/ui/CombinedGroupingListViewModel.h"
#include "components/ui/GroupingListElement.h"
#include "components/ui/OngoingTaskActivityManager.h"
#include "components/ui/StartTaskActivityController.h"
#include "components/ui/TaskActivityDescriptor.h"
#include "components/ui/TimelineContainer.h"
#include "components/ui/TimelineView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/ui/KeyboardState.h"

#include <QScrollArea>

#include <algorithm>
#include <cmath>

using platform::ui::Popover;
using platform::ui::PopoverEdge;
using ZelmorDatabase::DateRangeHolder;
using ZelmorUI::TimelineView;

namespace {

// Shown, with every ancestor, in a window.
bool isShownInWindow(const QWidget* view)
{
    return view && view->isVisible();
}

// What a scrolling ancestor has to do to bring a widget's rectangle into view.
void scrollRectToVisible(QWidget* view, const QRect& rect)
{
    for (QWidget* ancestor = view ? view->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(ancestor);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(view)) continue;
        const QRect inContent(view->mapTo(area->widget(), rect.topLeft()), rect.size());
        area->ensureVisible(inContent.center().x(), inContent.center().y(), inContent.width() / 2,
                            inContent.height() / 2);
        return;
    }
}

Popover* makeEditorPopover(QObject* parent, platform::ui::PopoverDelegate* delegate)
{
    auto* popover = new Popover(parent);
    popover->setBehavior(Popover::Behavior::applicationDefined);
    popover->setAnimates(ZelmorLegacy::MainAppPreferences::sharedInstance().popoverAnimationsEnabled());
    popover->setDelegate(delegate);
    return popover;
}

} // namespace

std::optional<DateRangeHolder> MainWindowContentViewController::rangeForNewTaskActivity() const
{
    if (const auto selection = m_timelineViewController->timelineView()->selectionRange()) return selection;
    const std::vector<DateRangeHolder>& selected = m_dateRangesForSelectedActivities.value();
    if (selected.empty()) return std::nullopt;
    DateRangeHolder span = selected.front();
    for (const DateRangeHolder& range : selected) {
        span.startDate = std::min(span.startDate, range.startDate);
        span.endDate = std::max(span.endDate, range.endDate);
    }
    return span;
}

MainWindowContentViewController::NewTaskActivityRange
MainWindowContentViewController::newTaskActivityRange(double now) const
{
    if (const auto range = rangeForNewTaskActivity()) return {*range, false};
    // A past or future day shown: the entry starts at its beginning.
    if (const auto shown = m_currentDateRange.value(); shown && !shown->contains(now))
        return {{shown->startDate, shown->startDate}, false};
    return {{now, now}, true};
}

MainWindowContentViewController::TimelineAnchor
MainWindowContentViewController::timelineAnchor(const TimelineAnchorGeometry& g)
{
    const bool horizontal = g.orientation == Orientation::horizontal;
    TimelineAnchor anchor;
    if (horizontal) {
        anchor.band = QRect(g.rangeRect.x(), 0, std::max(g.rangeRect.width(), 1), g.containerSize.height());
        anchor.edge = PopoverEdge::bottom;
    } else {
        anchor.band = QRect(0, g.rangeRect.y(), g.containerSize.width(), std::max(g.rangeRect.height(), 1));
        anchor.edge = PopoverEdge::leading;
    }
    // Along the time axis: start, end and extent.
    const auto start = [horizontal](const QRect& r) { return horizontal ? r.x() : r.y(); };
    const auto extent = [horizontal](const QRect& r) { return horizontal ? r.width() : r.height(); };
    const int bandStart = start(anchor.band);
    const int bandEnd = bandStart + extent(anchor.band);
    const int areaStart = start(g.notObscuredArea);
    const int areaEnd = areaStart + extent(g.notObscuredArea);
    if (bandEnd > areaStart && bandStart < areaEnd) return anchor;

    const double visibleExtent = extent(g.visibleRect);
    const double inset = g.startInset;
    const double containerExtent = horizontal ? g.containerSize.width() : g.containerSize.height();
    const double t = std::max(-inset, bandStart - visibleExtent / 2 - inset / 2);
    const int scrollStart = int(std::floor(t));
    const int scrollExtent = int(std::floor(std::min(visibleExtent + t, containerExtent) - t));
    anchor.centringScroll = horizontal
                                ? QRect(scrollStart, anchor.band.y(), scrollExtent, anchor.band.height())
                                : QRect(anchor.band.x(), scrollStart, anchor.band.width(), scrollExtent);
    return anchor;
}

MainWindowContentViewController::PopoverAnchor
MainWindowContentViewController::taskActivityPopoverAnchor(bool forAdding, QWidget* relativeTo,
                                                           const DateRangeHolder& range)
{
    TimelineView* timelineView = m_timelineViewController->timelineView();
    QWidget* candidate = view();
    if (forAdding && isShownInWindow(timelineView))
        candidate = timelineView;
    else if (isShownInWindow(relativeTo))
        candidate = relativeTo;
    // The day no longer follows now once the user asked for a popover on it.
    timelineView->setUserHasScrolledManually(true);

    if (candidate == timelineView) {
        ZelmorUI::TimelineContainer* container = timelineView->timelineContainer();
        if (const std::optional<QRect> rect = container->rectFor(range)) {
            const QMargins insets = container->contentInsets();
            const TimelineAnchor anchor = timelineAnchor(
                {timelineView->orientation(), *rect, container->size(), container->visibleRect(),
                 container->notObscuredArea(),
                 timelineView->orientation() == Orientation::horizontal ? insets.left() : insets.top()});
            if (anchor.centringScroll) container->scrollRectToVisible(*anchor.centringScroll);
            container->scrollRectToVisible(anchor.band);
            return {timelineView,
                    QRect(container->mapTo(timelineView, anchor.band.topLeft()), anchor.band.size()),
                    anchor.edge};
        }
    }
    PopoverAnchor anchor;
    if (isShownInWindow(relativeTo)) {
        anchor = {relativeTo, relativeTo->rect(), PopoverEdge::bottom};
    } else {
        // The strip along the top of the content, the popover hanging below it.
        QWidget* content = view();
        anchor = {content, QRect(0, 0, content->width(), 1), PopoverEdge::bottom};
    }
    scrollRectToVisible(anchor.view, anchor.rect);
    return anchor;
}

std::optional<int64_t> MainWindowContentViewController::singleSelectedProjectID() const
{
    if (!m_projectListController || !m_projectListController->model()) return std::nullopt;
    const auto project = ZelmorUI::GroupingListElement::singleSelectedProject(
        m_projectListController->model()->selectedElements().value());
    return project ? std::optional<int64_t>(project->id) : std::nullopt;
}

void MainWindowContentViewController::showTaskActivityPopover(bool forAdding, QWidget* relativeTo)
{
    if (!m_db) return;
    const double now = ZelmorDatabase::referenceSecondsFromDateTime(platform::Clock::current().now());
    const NewTaskActivityRange newRange = newTaskActivityRange(now);
    const PopoverAnchor anchor = taskActivityPopoverAnchor(forAdding, relativeTo, newRange.range);

    if (!forAdding) {
        std::optional<int64_t> suggested = singleSelectedProjectID();
        if (!suggested && ZelmorLegacy::HelperPreferences::sharedInstance()
                              .ongoingTaskActivityManagerSuggestPreviousProjectIDByDefault()) {
            try {
                if (const auto latest = ZelmorDatabase::TaskActivity::fetchLatest(*m_db, false))
                    suggested = latest->projectID;
            } catch (const std::exception& error) {
                qCWarning(lcZelmor) << "Reading the latest time entry failed:" << error.what();
            }
        }
        setTaskActivityEditorPopover(ZelmorUI::StartTaskActivityController::presentForSendingNotification(
            m_db, anchor.rect, anchor.view, anchor.edge, suggested, std::nullopt));
        return;
    }

    auto popover = std::unique_ptr<Popover>(makeEditorPopover(nullptr, this));
    auto* editor = new ZelmorUI::AddOrEditTaskActivityController(m_db, popover.get());
    popover->setContentViewController(editor);
    editor->setPopover(popover.get(), true);
    popover->show(anchor.rect, anchor.view, anchor.edge);
    editor->setStartDate(newRange.range.startDate);
    editor->setEndDate(newRange.range.endDate);
    editor->configureForAddingTaskActivity(newRange.endingRightNow);
    std::optional<int64_t> suggested = guessProject(newRange.range);
    if (!suggested) suggested = singleSelectedProjectID();
    editor->setSuggestedProjectID(suggested);
    setTaskActivityEditorPopover(std::move(popover));
    // The timeline shows the new entry's span as its selection, but only a span of
    // the shown day with a length: a moment would become the next entry's range.
    if (const auto represented = m_timelineViewController->timelineView()->representedRange()) {
        const auto overlap = newRange.range.intersection(*represented);
        if (overlap && overlap->duration() > 0)
            m_timelineViewController->setNewTaskActivityEditorRange(newRange.range);
    }
}

void MainWindowContentViewController::editTaskActivity(int64_t withID, QWidget* relativeTo)
{
    if (!m_db) return;
    QWidget* anchorView = isShownInWindow(relativeTo) ? relativeTo : view();
    std::optional<ZelmorDatabase::TaskActivity> entry;
    try {
        entry = ZelmorDatabase::TaskActivity::fetch(*m_db, withID, false);
    } catch (const std::exception& error) {
        qCWarning(lcZelmor) << "Reading the time entry to edit failed:" << error.what();
        return;
    }
    if (!entry) return;
    ZelmorLegacy::AnalyticsWrapper::logEvent(
        QStringLiteral("MainWindowContentViewController.editTaskActivity"));

    // Not kept by the controller: it lives until it closes.
    Popover* popover = makeEditorPopover(this, this);
    connect(popover, &Popover::didClose, popover, &QObject::deleteLater);
    auto* editor = new ZelmorUI::AddOrEditTaskActivityController(m_db, popover);
    popover->setContentViewController(editor);
    editor->setPopover(popover, true);
    popover->show(anchorView->rect(), anchorView, PopoverEdge::bottom);
    editor->configure(*entry);

    std::weak_ptr<ZelmorDatabase::PotentiallyMutableDatabase> weakDb = m_db;
    const ZelmorDatabase::TaskActivity edited = *entry;
    editor->setSaveHandler([weakDb, edited](const ZelmorUI::TaskActivityDescriptor& descriptor) {
        const auto db = weakDb.lock();
        if (!db) return;
        // A running entry keeps running: the editor has no end for it. The entry is
        // looked up again inside the transaction: one deleted meanwhile fails and
        // the store says so, rather than being written back.
        const bool saved = db->mutateOrPresentError(
            "Zelmor/MainWindowContentViewController", __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
                ZelmorUI::updateExistingTaskActivity(m, descriptor, edited, edited.isRunning());
            });
        // The tracker's menu shows the running entry's title: it must hear of this.
        if (saved) ZelmorUI::OngoingTaskActivityManager::postUpdatedNotification();
    });
}

void MainWindowContentViewController::createTasksFromAllActivities()
{
    const std::optional<DateRangeHolder> range = m_currentDateRange.value();
    if (!m_db || !m_queueForLongRunningTasks || !range) return;
    const std::optional<ZelmorDatabase::Project> suggested =
        m_projectListController && m_projectListController->model()
            ? ZelmorUI::GroupingListElement::singleSelectedProject(
                  m_projectListController->model()->selectedElements().value())
            : std::nullopt;
    QPointer<MainWindowContentViewController> self(this);
    m_disposeBag.insert(m_activityList->filteredAppActivities().take(1).subscribe(
        [self, range, suggested](const ZelmorUI::ActivityListViewModel::FilteredAppActivities& activities) {
            if (!self) return;
            ZelmorUI::SortedAppActivities sorted(
                [](const ZelmorDatabase::AppActivityWithStrings& a) { return a.activity.startDate; },
                activities.effectiveElements());
            // Alt as the value arrives: the user may press it while the list loads.
            const bool createImmediately = platform::ui::KeyboardState::isOptionKeyDown();
            ZelmorUI::BatchCreateTasksBehavior::createTasks(
                self->m_db, std::move(sorted), *range, suggested, createImmediately,
                ZelmorUI::WorkQueue(self->m_queueForLongRunningTasks), self);
        }));
}

void MainWindowContentViewController::installTimeEntrySeams(MainWindowController& window)
{
    QPointer<MainWindowController> weakWindow(&window);
    window.linkTargets().editTaskActivity = [weakWindow](int64_t id) {
        if (!weakWindow) return;
        if (MainWindowContentViewController* content = weakWindow->contentViewControllerIfLoaded())
            content->editTaskActivity(id, weakWindow->addTaskActivityButton());
    };
    window.setBatchCreateTaskPreviewFactory(
        [](platform::rx::Observable<MainWindowController::Elements> selectedProjects,
           platform::rx::Observable<std::vector<ZelmorDatabase::AppActivityWithStrings>> appActivities,
           platform::rx::Observable<std::vector<ZelmorDatabase::TaskActivity>> taskActivities,
           platform::rx::Observable<DateRangeHolder> dateRange, platform::OperationQueue* queue) {
            return ZelmorUI::BatchCreateTaskPreviewFactory::spans(
                ZelmorUI::BatchCreateTaskPreviewFactory::previewObservable(
                    selectedProjects, appActivities, taskActivities, dateRange, ZelmorUI::WorkQueue(queue)));
        });
}
