// The main window's commands (timers, timeline, dates, filters, projects) and
// the validation of the menu items that send them.
#include "app/shell/MainWindowController.h"

#include "app/lists/GroupingListViewController.h"
#include "app/shell/CustomizedDateRangePickerView.h"
#include "app/shell/MainMenu.h"
#include "app/shell/window/FiltersButtonLook.h"
#include "app/shell/window/MainWindowContentViewController.h"
#include "components/database/ProjectWrapper.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/HelperPreferences.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/legacy/ZRHelper.h"
#include "components/ui/OngoingTaskActivityManager.h"
#include "components/ui/ReapplyRulesBehavior.h"
#include "components/ui/SymbolImage.h"
#include "components/ui/TimelineView.h"
#include "components/ui/TimelineViewController.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/DistributedNotificationCenter.h"
#include "platform/ui/Alert.h"
#include "platform/ui/DateRangePickerView.h"
#include "platform/ui/KeyboardState.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Popover.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SenderKind.h"
#include "platform/ui/Shortcut.h"
#include "platform/ui/ToolbarItem.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <memory>

using platform::ui::MenuItem;

namespace {

QString localized(const char* text, const char* comment)
{
    return QCoreApplication::translate("MainWindowController", text, comment);
}

// Events of commands that several kinds of control send end with the sender's
// kind.
QString eventForSender(const char* command, const QObject* sender)
{
    const char* suffix = "Pressed";
    switch (platform::ui::senderKind(sender)) {
    case platform::ui::SenderKind::button:
        suffix = "ButtonPressed";
        break;
    case platform::ui::SenderKind::menuItem:
        suffix = "MenuItemPressed";
        break;
    case platform::ui::SenderKind::toolbarItem:
    case platform::ui::SenderKind::other:
        break;
    }
    return QStringLiteral("MainWindowController.%1%2").arg(QLatin1String(command), QLatin1String(suffix));
}

// The tracker's start-timer shortcut; none when unset or not a valid key.
std::optional<platform::ui::Shortcut> startTaskShortcut()
{
    const auto stored = ZelmorLegacy::HelperPreferences::sharedInstance().startTaskShortcut();
    if (!stored) return std::nullopt;
    return platform::ui::Shortcut::fromStored(stored->keyCode, stored->modifierFlags);
}

int currentHourShift()
{
    return int(std::clamp<qint64>(ZelmorLegacy::MainAppPreferences::sharedInstance().hourShift(), 0, 23));
}

const QStringList& dateShortcutActions()
{
    static const QStringList actions{QStringLiteral("selectToday:"),    QStringLiteral("selectYesterday:"),
                                     QStringLiteral("selectThisWeek:"), QStringLiteral("selectThisMonth:"),
                                     QStringLiteral("selectThisYear:"), QStringLiteral("selectPastDays:")};
    return actions;
}

} // namespace

struct MainWindowController::Commands {
    using Handler = void (*)(MainWindowController&, QObject* sender);

    static const QHash<QString, Handler>& table();

    static MainWindowContentViewController* content(MainWindowController& window)
    {
        return window.contentViewControllerIfLoaded();
    }

    static ZelmorUI::TimelineView* timelineView(MainWindowController& window)
    {
        MainWindowContentViewController* content = Commands::content(window);
        return content ? content->timelineViewController()->timelineView() : nullptr;
    }

    static bool showsTimeline(MainWindowController& window)
    {
        MainWindowContentViewController* content = Commands::content(window);
        return content &&
               content->timelineDisplay() == MainWindowContentViewController::TimelineDisplay::showsTimeline;
    }

    static bool hasRunningActivity(const MainWindowController& window)
    {
        return window.m_ongoingTaskActivityManager &&
               window.m_ongoingTaskActivityManager->hasRunningActivity();
    }

    // Timer commands.

    static void addTaskActivity(MainWindowController& window, QObject* sender)
    {
        // Alt-click on the add button edits the running or latest entry instead.
        if (platform::ui::senderKind(sender) == platform::ui::SenderKind::button &&
            platform::ui::KeyboardState::isOptionKeyDown()) {
            editRunningOrLatestTaskActivity(window);
            return;
        }
        ZelmorLegacy::AnalyticsWrapper::logEvent(eventForSender("addTaskActivity", sender));
        if (MainWindowContentViewController* content = Commands::content(window)) {
            ZelmorLegacy::AnalyticsWrapper::logEvent(
                QStringLiteral("MainWindowContentViewController.addTaskActivity"));
            content->showTaskActivityPopover(true, window.addTaskActivityButton());
        }
    }

    static void startTaskActivity(MainWindowController& window, QObject* sender)
    {
        ZelmorLegacy::AnalyticsWrapper::logEvent(eventForSender("startTaskActivity", sender));
        if (!window.ensureHelperIsRunning()) return;
        if (MainWindowContentViewController* content = Commands::content(window)) {
            ZelmorLegacy::AnalyticsWrapper::logEvent(
                QStringLiteral("MainWindowContentViewController.startTaskActivity"));
            content->showTaskActivityPopover(false, window.startTaskActivityButton());
        }
    }

    // The tracker stops the timer; its announcement brings the new state back.
    static void stopTaskActivity(MainWindowController& window, QObject*)
    {
        if (!hasRunningActivity(window)) return;
        if (!window.ensureHelperIsRunning()) return;
        platform::DistributedNotificationCenter::defaultCenter().post(
            ZelmorUI::OngoingTaskActivityManager::stopNotification());
    }

    static void editLatestTaskActivity(MainWindowController& window, QObject*)
    {
        editRunningOrLatestTaskActivity(window);
    }

    static void editRunningOrLatestTaskActivity(MainWindowController& window)
    {
        if (!window.m_ongoingTaskActivityManager) return;
        auto entry = window.m_ongoingTaskActivityManager->latestRunningActivity();
        if (!entry) entry = window.m_ongoingTaskActivityManager->latestActivity();
        if (entry) window.editTaskActivity(entry->id);
    }

    // Window commands.

    static void reapplyAllRules(MainWindowController& window, QObject*)
    {
        MainWindowContentViewController* content = Commands::content(window);
        if (content && content->reapplyRulesBehavior()) content->reapplyRulesBehavior()->trigger().accept();
    }

    static void createTasksFromAllActivities(MainWindowController& window, QObject*)
    {
        QPointer<MainWindowController> guarded(&window);
        platform::DispatchQueue::main().async([guarded] {
            if (!guarded) return;
            if (MainWindowContentViewController* content = Commands::content(*guarded))
                content->createTasksFromAllActivities();
        });
    }

    static void search(MainWindowController& window, QObject*)
    {
        if (QLineEdit* field = window.searchField()) window.makeFirstResponder(field);
    }

    static void showFilters(MainWindowController& window, QObject* sender)
    {
        // A second click while it shows opens no second one.
        if (window.m_filterListPopover && window.m_filterListPopover->isShown()) return;
        QWidget* anchor = qobject_cast<QWidget*>(sender);
        // From a menu or a key: at the top of the window's content, below the toolbar.
        const bool fromContentView = !anchor;
        if (fromContentView && window.isWindowLoaded()) {
            auto* mainWindow = qobject_cast<QMainWindow*>(window.window());
            anchor =
                mainWindow && mainWindow->centralWidget() ? mainWindow->centralWidget() : window.window();
        }
        if (!anchor) return;
        ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("MainWindowController.showFilters"));
        auto popover = std::make_unique<platform::ui::Popover>();
        popover->setBehavior(platform::ui::Popover::Behavior::transient);
        popover->setAnimates(ZelmorLegacy::MainAppPreferences::sharedInstance().popoverAnimationsEnabled());
        popover->setContentViewController(window.filterListController());
        if (anchor == window.showFiltersButton())
            popover->showFromFixedToolbarButtonFrame(anchor);
        else if (fromContentView)
            popover->show(QRect(0, 0, anchor->width(), 1), anchor, platform::ui::PopoverEdge::bottom);
        else
            popover->show(anchor->rect(), anchor, platform::ui::PopoverEdge::bottom);
        // The previous one is closed: a shown one was refused above.
        window.m_filterListPopover = std::move(popover);
    }

    static void zoomTimelineIn(MainWindowController& window, QObject* sender)
    {
        if (showsTimeline(window)) timelineView(window)->zoomIn(sender);
    }

    static void zoomTimelineOut(MainWindowController& window, QObject* sender)
    {
        if (showsTimeline(window)) timelineView(window)->zoomOut(sender);
    }

    static void clearTimelineSelection(MainWindowController& window, QObject*)
    {
        if (ZelmorUI::TimelineView* view = timelineView(window)) view->setSelectionRange(std::nullopt);
    }

    static void toggleTimelineOrientation(MainWindowController& window, QObject*)
    {
        MainWindowContentViewController* content = Commands::content(window);
        if (!content) return;
        const ZelmorUI::Orientation next =
            content->timelineOrientation().value() == ZelmorUI::Orientation::vertical
                ? ZelmorUI::Orientation::horizontal
                : ZelmorUI::Orientation::vertical;
        content->timelineOrientation().accept(next);
        ZelmorLegacy::AnalyticsWrapper::logEvent(
            QStringLiteral("MainWindowController.toggleTimelineOrientation"),
            {{QStringLiteral("newOrientation"), ZelmorUI::printedName(next)}}, 1.0);
    }

    static void selectDateRangeShortcut(MainWindowController& window, QObject* sender)
    {
        const auto range = dateRangeForMenuItem(sender);
        if (range && window.dateRangePicker()) window.dateRangePicker()->setDateRange(*range);
    }

    static void selectPreviousDateRange(MainWindowController& window, QObject*)
    {
        if (window.dateRangePicker()) window.dateRangePicker()->moveBy(-1);
    }

    static void selectNextDateRange(MainWindowController& window, QObject*)
    {
        if (window.dateRangePicker()) window.dateRangePicker()->moveBy(1);
    }

    static void selectCustomDateRange(MainWindowController& window, QObject*)
    {
        if (window.dateRangePicker()) window.dateRangePicker()->displayExpandedDatePicker();
    }

    static void toggleArchivedProjectVisibilityGlobally(MainWindowController& window, QObject*)
    {
        window.m_projectGroupingList->setDisplaysArchivedElements(
            !window.m_projectGroupingList->displaysArchivedElements());
    }

    // The project list adds the project and tells by the sender where it came
    // from.
    static void addProject(MainWindowController& window, QObject* sender)
    {
        MainWindowContentViewController* content = Commands::content(window);
        if (content && content->projectListController())
            content->projectListController()->perform(QStringLiteral("addProject:"), sender);
    }

    static std::optional<platform::ui::DateRange> dateRangeForMenuItem(const QObject* sender)
    {
        const auto* item = qobject_cast<const MenuItem*>(sender);
        if (!item) return std::nullopt;
        return MainMenu::dateRangeForAction(item->action(), item->tag(), currentHourShift());
    }

    static bool validate(MainWindowController& window, MenuItem& item);
};

const QHash<QString, MainWindowController::Commands::Handler>& MainWindowController::Commands::table()
{
    static const QHash<QString, Handler> handlers = [] {
        QHash<QString, Handler> h{
            {QStringLiteral("addTaskActivity:"), &addTaskActivity},
            {QStringLiteral("startTaskActivity:"), &startTaskActivity},
            {QStringLiteral("stopTaskActivity:"), &stopTaskActivity},
            {QStringLiteral("editLatestTaskActivity:"), &editLatestTaskActivity},
            {QStringLiteral("reapplyAllRules:"), &reapplyAllRules},
            {QStringLiteral("createTasksFromAllActivities:"), &createTasksFromAllActivities},
            {QStringLiteral("search:"), &search},
            {QStringLiteral("showFilters:"), &showFilters},
            {QStringLiteral("zoomTimelineIn:"), &zoomTimelineIn},
            {QStringLiteral("zoomTimelineOut:"), &zoomTimelineOut},
            {QStringLiteral("clearTimelineSelection:"), &clearTimelineSelection},
            {QStringLiteral("toggleTimelineOrientation:"), &toggleTimelineOrientation},
            {QStringLiteral("selectPreviousDateRange:"), &selectPreviousDateRange},
            {QStringLiteral("selectNextDateRange:"), &selectNextDateRange},
            {QStringLiteral("selectCustomDateRange:"), &selectCustomDateRange},
            {QStringLiteral("toggleArchivedProjectVisibilityGlobally:"),
             &toggleArchivedProjectVisibilityGlobally},
            {QStringLiteral("addProject:"), &addProject},
        };
        for (const QString& action : dateShortcutActions())
            h.insert(action, &selectDateRangeShortcut);
        return h;
    }();
    return handlers;
}

bool MainWindowController::Commands::validate(MainWindowController& window, MenuItem& item)
{
    const QString action = item.action();
    if (action.isEmpty() || action == QLatin1String("addTaskActivity:")) return true;

    // The start-timer shortcut sits on "Start Timer…" while no timer runs, on the
    // stop item while one does: the key the tracker binds starts or stops.
    if (action == QLatin1String("startTaskActivity:")) {
        const bool running = hasRunningActivity(window);
        item.setTitle(
            running ? localized("Switch Timer…", "Title of the menu item that lets the user switch timers.")
                    : localized("Start Timer…", "Title of the menu item that lets the user start a timer."));
        item.setKeyEquivalent(running ? std::nullopt : startTaskShortcut());
        return true;
    }
    if (action == QLatin1String("stopTaskActivity:")) {
        const bool running = hasRunningActivity(window);
        item.setKeyEquivalent(running ? startTaskShortcut() : std::nullopt);
        return running;
    }
    if (action == QLatin1String("editLatestTaskActivity:")) {
        if (!window.m_ongoingTaskActivityManager) return false;
        window.m_ongoingTaskActivityManager->updateEditRunningOrLatestTaskMenuItem(item);
        return true;
    }
    if (action == QLatin1String("toggleArchivedProjectVisibilityGlobally:")) {
        item.setState(window.m_projectGroupingList->displaysArchivedElements() ? MenuItem::State::on
                                                                               : MenuItem::State::off);
        return true;
    }
    if (action == QLatin1String("createTasksFromAllActivities:") ||
        action == QLatin1String("reapplyAllRules:")) {
        MainWindowContentViewController* content = Commands::content(window);
        return content && content->hasFinishedLoadingActivitiesRelay().value();
    }
    if (action == QLatin1String("selectMainWindowTab:")) {
        const std::vector<MainWindowLayout*> layouts = window.allLayouts();
        MainWindowLayout* tagged =
            item.tag() >= 0 && item.tag() < qint64(layouts.size()) ? layouts[size_t(item.tag())] : nullptr;
        MainWindowContentViewController* content = Commands::content(window);
        MainWindowLayout* shown = content ? content->layout() : nullptr;
        item.setState(tagged == shown ? MenuItem::State::on : MenuItem::State::off);
        if (tagged && tagged == layouts.back()) item.setHidden(false);
        return true;
    }
    if (action == QLatin1String("selectDetailLayoutWithMode:")) {
        MainWindowContentViewController* content = Commands::content(window);
        const bool on = content && content->layout() == window.allLayouts().front() &&
                        window.m_linkTargets.activitiesModeSegment &&
                        window.m_linkTargets.activitiesModeSegment() &&
                        window.m_linkTargets.activitiesModeSegment()->selectedSegment() == item.tag();
        item.setState(on ? MenuItem::State::on : MenuItem::State::off);
        return true;
    }
    if (dateShortcutActions().contains(action)) {
        const auto range = dateRangeForMenuItem(&item);
        const std::optional<platform::ui::DateRange> shown =
            window.dateRangePicker() ? std::optional(window.dateRangePicker()->dateRange()) : std::nullopt;
        item.setState(range == shown ? MenuItem::State::on : MenuItem::State::off);
        return true;
    }
    if (action == QLatin1String("zoomTimelineIn:"))
        return showsTimeline(window) && timelineView(window)->zoomInAvailable();
    if (action == QLatin1String("zoomTimelineOut:"))
        return showsTimeline(window) && timelineView(window)->zoomOutAvailable();
    if (action == QLatin1String("toggleTimelineOrientation:")) return showsTimeline(window);
    // Enabled only while the list can add one, so the item never does nothing.
    if (action == QLatin1String("addProject:")) {
        MainWindowContentViewController* content = Commands::content(window);
        return content && content->projectListController() &&
               content->projectListController()->respondsTo(QStringLiteral("addProject:"));
    }
    return true;
}

bool MainWindowController::respondsTo(const QString& actionName) const
{
    return Commands::table().contains(actionName) || WindowController::respondsTo(actionName);
}

bool MainWindowController::perform(const QString& actionName, QObject* sender)
{
    const auto handler = Commands::table().constFind(actionName);
    if (handler == Commands::table().constEnd()) return WindowController::perform(actionName, sender);
    (*handler)(*this, sender);
    return true;
}

bool MainWindowController::validateMenuItem(MenuItem& item)
{
    const QString action = item.action();
    if (action == QLatin1String("undo:") || action == QLatin1String("redo:"))
        return WindowController::validateMenuItem(item);
    return Commands::validate(*this, item);
}

void MainWindowController::editTaskActivity(int64_t timeEntryID)
{
    if (MainWindowContentViewController* content = Commands::content(*this))
        content->editTaskActivity(timeEntryID, addTaskActivityButton());
}

bool MainWindowController::ensureHelperIsRunning()
{
    if (!ZelmorLegacy::ZRHelper::runningHelpers().isEmpty()) return true;
    platform::ui::Alert alert;
    alert.messageText = localized("Please make sure the Zelmor tracker app is running before starting and "
                                  "stopping timers.",
                                  "Alert title when the tracker app is not running.");
    alert.informativeText = localized("You can launch the tracker app from the \"Zelmor\" menu. You "
                                      "can also have it launch "
                                      "automatically at login in the Zelmor preferences.",
                                      "Alert message when the tracker app is not running.");
    // A sheet: the command does not wait for the answer.
    if (isWindowLoaded())
        alert.beginSheetModal(window());
    else
        alert.runModal();
    return false;
}

void MainWindowController::setOngoingTaskActivityManager(
    std::shared_ptr<ZelmorUI::OngoingTaskActivityManager> manager)
{
    m_ongoingTaskActivityManager = std::move(manager);
}

std::optional<ZelmorDatabase::Project> MainWindowController::suggestedProjectForSelectedActivities()
{
    MainWindowContentViewController* content = Commands::content(*this);
    if (!content || !content->projectListController()) return std::nullopt;
    const auto elements = content->projectListController()->clickedOrSelectedItems();
    if (elements.size() != 1 || !elements.front()) return std::nullopt;
    const ZelmorDatabase::ProjectWrapper* project = elements.front()->project();
    if (!project) return std::nullopt;
    return project->backingEntity;
}

void MainWindowController::updateFiltersButton(
    const ZelmorUI::CombinedGroupingListViewModel::Elements& selected)
{
    if (QToolButton* button = showFiltersButton()) FiltersButtonLook::forSelection(selected).apply(*button);
}

void MainWindowController::logFilterSelection(
    const ZelmorUI::CombinedGroupingListViewModel::Elements& selected)
{
    m_filterSelectionEvents.selectionChanged(selected);
}

void MainWindowController::updateOrientationItemImage(ZelmorUI::Orientation orientation)
{
    platform::ui::ToolbarItem* item = toggleTimelineOrientationItem();
    if (!item) return;
    // The item shows where the toggle leads.
    const QString name = orientation == ZelmorUI::Orientation::horizontal
                             ? QStringLiteral("timeline.orientation.vertical")
                             : QStringLiteral("timeline.orientation.horizontal");
    item->setImage(ZelmorUI::SymbolImage::fromSystemSymbolName(name).value_or(QIcon()));
    item->setProperty("symbolName", name);
}
