#include "app/shell/MainMenu.h"

#include "components/legacy/MainAppPreferences.h"
#include "components/ui/ChronologicalGrouping.h"
#include "components/ui/DetailsGrouping.h"
#include "components/ui/IndividualActivityGrouping.h"
#include "components/ui/SplitGrouping.h"
#include "components/ui/UnifiedGrouping.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QStringList>

namespace {

QString localized(const char* text, const char* comment)
{
    return QCoreApplication::translate("MainMenu", text, comment);
}

platform::ui::MenuItem* add(platform::ui::Menu& menu, const QString& title, const QString& action,
                            const QString& key = {}, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    platform::ui::MenuItem* item = menu.addItem(title, action, key);
    if (!key.isEmpty()) item->setKeyEquivalentModifierMask(modifiers);
    return item;
}

// The desktop's own key for a standard command (Redo is Ctrl+Shift+Z on some
// desktops and Ctrl+Y on others).
platform::ui::MenuItem* addStandard(platform::ui::Menu& menu, const QString& title, const QString& action,
                                    QKeySequence::StandardKey standardKey)
{
    platform::ui::MenuItem* item = menu.addItem(title, action);
    const QList<QKeySequence> keys = QKeySequence::keyBindings(standardKey);
    if (!keys.isEmpty() && keys.first().count() > 0) {
        const QKeyCombination combination = keys.first()[0];
        item->setKeyEquivalent(QKeySequence(combination.key()).toString(QKeySequence::PortableText));
        item->setKeyEquivalentModifierMask(combination.keyboardModifiers());
    }
    return item;
}

platform::ui::Menu* addSubmenu(platform::ui::Menu& bar, const QString& title)
{
    auto* item = new platform::ui::MenuItem(title);
    auto* submenu = new platform::ui::Menu(title);
    item->setSubmenu(submenu);
    bar.addItem(item);
    return submenu;
}

void addTimerMenu(platform::ui::Menu& bar)
{
    platform::ui::Menu& timer = *addSubmenu(bar, localized("Timer", "Title of the Timer menu."));
    add(timer, localized("Add Time Entry…", "Menu item that opens the editor of a new time entry."),
        QStringLiteral("addTaskActivity:"), QStringLiteral("N"));
    // The key equivalents of the two timer items follow the tracker's start-timer
    // shortcut when the menu is validated.
    add(timer, localized("Start Timer…", "Title of the menu item that lets the user start a timer."),
        QStringLiteral("startTaskActivity:"));
    add(timer, localized("Stop Timer", "Menu item that stops the running timer."),
        QStringLiteral("stopTaskActivity:"));
    add(timer, localized("Edit Latest Time Entry…", "Menu item that edits the most recent time entry."),
        QStringLiteral("editLatestTaskActivity:"), QStringLiteral("E"));
    timer.addItem(platform::ui::MenuItem::separatorItem());
    add(timer,
        localized("Create Time Entries from All Activities…",
                  "Menu item that proposes time entries for the activities of the shown range."),
        QStringLiteral("createTasksFromAllActivities:"));
    add(timer,
        localized("Reapply Rules to All Activities",
                  "Menu item that assigns the activities of the shown range to projects by the rules again."),
        QStringLiteral("reapplyAllRules:"));
    timer.addItem(platform::ui::MenuItem::separatorItem());
    add(timer, localized("New Project", "Menu item that adds a project to the sidebar."),
        QStringLiteral("addProject:"), QStringLiteral("N"), Qt::ControlModifier | Qt::ShiftModifier);
}

// The Activities page's grouping modes, in the order of its segments.
QStringList activitiesModeTitles()
{
    QStringList titles{ZelmorUI::UnifiedGrouping::boundToSharedPreferences()->title(),
                       ZelmorUI::SplitGrouping().title(), ZelmorUI::ChronologicalGrouping().title()};
    if (ZelmorLegacy::MainAppPreferences::sharedInstance()
            .getBool(QStringLiteral("DetailLayout_includeExtraGroupingModes"))
            .value_or(false))
        titles << ZelmorUI::DetailsGrouping(false).title() << ZelmorUI::IndividualActivityGrouping().title();
    return titles;
}

void addViewMenu(platform::ui::Menu& bar)
{
    platform::ui::Menu& view = *addSubmenu(bar, localized("View", "Title of the View menu."));
    // Tags are the pages' places in the main window's page list.
    const QString pages[] = {
        localized("Activities", "Menu item that shows the Activities page of the main window."),
        localized("Stats", "Menu item that shows the Stats page of the main window."),
        localized("Reports", "Menu item that shows the Reports page of the main window."),
        localized("Teams", "Menu item that shows the Teams page of the main window.")};
    for (int tag = 0; tag < 4; ++tag) {
        platform::ui::MenuItem* item =
            add(view, pages[tag], QStringLiteral("selectMainWindowTab:"), QString::number(tag + 1));
        item->setTag(tag);
    }
    // Shown once the window validates it.
    view.itemWithTag(3)->setHidden(true);

    auto* modesItem = new platform::ui::MenuItem(
        localized("Group Activities", "Submenu of the ways the Activities page groups activities."));
    auto* modes = new platform::ui::Menu(modesItem->title());
    modesItem->setSubmenu(modes);
    const QStringList titles = activitiesModeTitles();
    for (int tag = 0; tag < titles.size(); ++tag)
        add(*modes, titles.at(tag), QStringLiteral("selectDetailLayoutWithMode:"))->setTag(tag);
    view.addItem(modesItem);

    view.addItem(platform::ui::MenuItem::separatorItem());
    add(view, localized("Show Filters", "Menu item that opens the list of saved filters."),
        QStringLiteral("showFilters:"), QStringLiteral("L"), Qt::ControlModifier | Qt::ShiftModifier);
    add(view, localized("Show Archived Projects", "Menu item that shows or hides archived projects."),
        QStringLiteral("toggleArchivedProjectVisibilityGlobally:"));
    view.addItem(platform::ui::MenuItem::separatorItem());
    addStandard(view, localized("Zoom In", "Menu item that zooms into the timeline."),
                QStringLiteral("zoomTimelineIn:"), QKeySequence::ZoomIn);
    addStandard(view, localized("Zoom Out", "Menu item that zooms out of the timeline."),
                QStringLiteral("zoomTimelineOut:"), QKeySequence::ZoomOut);
    add(view,
        localized("Clear Timeline Selection", "Menu item that removes the selection from the timeline."),
        QStringLiteral("clearTimelineSelection:"));
    add(view,
        localized("Switch Timeline Orientation",
                  "Menu item that turns the timeline between horizontal and vertical."),
        QStringLiteral("toggleTimelineOrientation:"));
}

void addDateMenu(platform::ui::Menu& bar)
{
    platform::ui::Menu& date = *addSubmenu(bar, localized("Date", "Title of the Date menu."));
    const auto addShortcut = [&date](const QString& action, qint64 tag, const QString& key) {
        platform::ui::MenuItem* item =
            add(date, MainMenu::dateRangeForAction(action, tag, 0)->localizedDescription(), action, key);
        item->setTag(tag);
    };
    addShortcut(QStringLiteral("selectToday:"), 0, QStringLiteral("T"));
    addShortcut(QStringLiteral("selectYesterday:"), 0, {});
    addShortcut(QStringLiteral("selectThisWeek:"), 0, {});
    addShortcut(QStringLiteral("selectThisMonth:"), 0, {});
    addShortcut(QStringLiteral("selectThisYear:"), 0, {});
    date.addItem(platform::ui::MenuItem::separatorItem());
    addShortcut(QStringLiteral("selectPastDays:"), 7, {});
    addShortcut(QStringLiteral("selectPastDays:"), 30, {});
    date.addItem(platform::ui::MenuItem::separatorItem());
    add(date, localized("Previous", "Menu item that shows the date range before the current one."),
        QStringLiteral("selectPreviousDateRange:"), QStringLiteral("["));
    add(date, localized("Next", "Menu item that shows the date range after the current one."),
        QStringLiteral("selectNextDateRange:"), QStringLiteral("]"));
    add(date, localized("Custom Range…", "Menu item that opens the picker of a custom date range."),
        QStringLiteral("selectCustomDateRange:"));
}

} // namespace

std::unique_ptr<platform::ui::Menu> MainMenu::make()
{
    auto bar = std::make_unique<platform::ui::Menu>();

    platform::ui::Menu& app = *addSubmenu(*bar, QStringLiteral("Zelmor"));
    add(app, localized("About Zelmor", "Menu item that shows the About window."),
        QStringLiteral("showAboutPanel:"));
    app.addItem(platform::ui::MenuItem::separatorItem());
    add(app, localized("Preferences…", "Menu item that opens the preferences window."),
        QStringLiteral("showPreferences:"), QStringLiteral(","));
    add(app, localized("Sign In to Sync…", "Menu item that shows the sync sign-in form."),
        QStringLiteral("showSyncLoginForm:"));
    app.addItem(platform::ui::MenuItem::separatorItem());
    add(app, localized("Start Tracker", "Menu item that starts the tracker when it does not run."),
        QStringLiteral("startHelper:"));
    add(app, localized("Check for Updates…", "Menu item that checks for a newer version."),
        QStringLiteral("checkForUpdates:"));
    app.addItem(platform::ui::MenuItem::separatorItem());
    add(app, localized("Quit Zelmor", "Menu item that quits the application."), QStringLiteral("terminate:"),
        QStringLiteral("Q"));

    platform::ui::Menu& edit = *addSubmenu(*bar, localized("Edit", "Title of the Edit menu."));
    addStandard(edit, localized("Undo", "Edit menu item."), QStringLiteral("undo:"), QKeySequence::Undo);
    addStandard(edit, localized("Redo", "Edit menu item."), QStringLiteral("redo:"), QKeySequence::Redo);
    edit.addItem(platform::ui::MenuItem::separatorItem());
    addStandard(edit, localized("Cut", "Edit menu item."), QStringLiteral("cut:"), QKeySequence::Cut);
    addStandard(edit, localized("Copy", "Edit menu item."), QStringLiteral("copy:"), QKeySequence::Copy);
    addStandard(edit, localized("Paste", "Edit menu item."), QStringLiteral("paste:"), QKeySequence::Paste);
    addStandard(edit, localized("Delete", "Edit menu item."), QStringLiteral("delete:"),
                QKeySequence::Delete);
    addStandard(edit, localized("Select All", "Edit menu item."), QStringLiteral("selectAll:"),
                QKeySequence::SelectAll);
    edit.addItem(platform::ui::MenuItem::separatorItem());
    addStandard(edit, localized("Find", "Edit menu item that moves to the search field."),
                QStringLiteral("search:"), QKeySequence::Find);

    addTimerMenu(*bar);
    addViewMenu(*bar);
    addDateMenu(*bar);

    platform::ui::Menu& help = *addSubmenu(*bar, localized("Help", "Title of the Help menu."));
    add(help, localized("Zelmor Help", "Help menu item that opens the help pages."),
        QStringLiteral("showHelp:"), QStringLiteral("F1"), Qt::NoModifier);
    add(help, localized("Quick Start Guide", "Help menu item."), QStringLiteral("showQuickStartGuide:"));
    add(help, localized("Show Onboarding…", "Help menu item that shows the onboarding again."),
        QStringLiteral("showOnboarding:"));
    add(help, localized("Sign Up for the Newsletter…", "Help menu item."),
        QStringLiteral("showNewsletterSignupForm:"));
    help.addItem(platform::ui::MenuItem::separatorItem());
    // Shown once validated: they matter to those who use the web app and its interfaces.
    for (auto [title, action] :
         {std::pair{localized("Web App Help", "Help menu item."), QStringLiteral("showWebAppHelp:")},
          std::pair{localized("Web API Help", "Help menu item."), QStringLiteral("showWebAPIHelp:")},
          std::pair{localized("Zapier Help", "Help menu item."), QStringLiteral("showZapierHelp:")}})
        add(help, title, action)->setHidden(true);
    help.addItem(platform::ui::MenuItem::separatorItem());
    add(help, localized("Zelmor Website", "Help menu item that opens the web site."),
        QStringLiteral("openWebsite:"));
    add(help, localized("Contact Support…", "Help menu item that prepares a support request."),
        QStringLiteral("contactSupport:"));
    return bar;
}

std::optional<platform::ui::DateRange> MainMenu::dateRangeForAction(const QString& action, qint64 tag,
                                                                    int hourShift)
{
    using platform::ui::DateRange;
    if (action == QLatin1String("selectToday:"))
        return DateRange::relative(0, DateRange::Unit::day, hourShift);
    if (action == QLatin1String("selectYesterday:"))
        return DateRange::relative(-1, DateRange::Unit::day, hourShift);
    if (action == QLatin1String("selectThisWeek:"))
        return DateRange::relative(0, DateRange::Unit::week, hourShift);
    if (action == QLatin1String("selectThisMonth:"))
        return DateRange::relative(0, DateRange::Unit::month, hourShift);
    if (action == QLatin1String("selectThisYear:"))
        return DateRange::relative(0, DateRange::Unit::year, hourShift);
    if (action == QLatin1String("selectPastDays:")) {
        if (tag < 1 || tag > DateRange::kMaximumDays) return std::nullopt;
        return DateRange::pastNDays(int(tag), hourShift);
    }
    return std::nullopt;
}
