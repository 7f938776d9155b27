#include "tracker/ZRStatusMenu.h"

#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text, const char* comment)
{
    return QCoreApplication::translate("ZRStatusMenu", text, comment);
}

QString pauseTitle(int seconds)
{
    if (seconds < 3600)
        return QCoreApplication::translate("ZRStatusMenu", "%n minute(s)",
                                           "Item of the pause submenu: pause tracking for this many minutes.",
                                           seconds / 60);
    return QCoreApplication::translate("ZRStatusMenu", "%n hour(s)",
                                       "Item of the pause submenu: pause tracking for this many hours.",
                                       seconds / 3600);
}

} // namespace

QList<int> ZRStatusMenu::pauseDurations()
{
    return {15 * 60, 30 * 60, 60 * 60, 2 * 60 * 60, 4 * 60 * 60};
}

ZRStatusMenu::Outlets ZRStatusMenu::build()
{
    using platform::ui::Menu;
    using platform::ui::MenuItem;

    Outlets outlets;
    auto* menu = new Menu(QStringLiteral("Zelmor"));
    outlets.statusMenu = menu;

    outlets.taskStatusMenuItem =
        menu->addItem(tr("No Timer Running",
                         "Status menu: information item about the running timer (filled in at run time)."),
                      QStringLiteral("showCurrentTaskInfo:"));
    menu->addItem(tr("Start Timer…", "Status menu: opens the editor that starts a timer."),
                  QStringLiteral("startTask:"));
    menu->addItem(tr("Stop Timer", "Status menu: stops the running timer."), QStringLiteral("stopTask:"));
    menu->addItem(tr("Edit Running Timer…", "Status menu: edits the running or the latest time entry."),
                  QStringLiteral("editRunningOrLatestTask:"));
    menu->addItem(MenuItem::separatorItem());

    outlets.productivityScoreMenuItem = menu->addItem(
        tr("Time Tracked Today", "Status menu: information item with today's total and productivity score."),
        QStringLiteral("totalTimeSpentToday:"));
    outlets.syncStatusMenuItem = menu->addItem(
        tr("Sync Status", "Status menu: information item about synchronisation; exact text is matched."),
        QStringLiteral("syncStatus:"));
    menu->addItem(MenuItem::separatorItem());

    MenuItem* pauseContainer =
        menu->addItem(tr("Pause App Tracking for…", "Status menu: holds the submenu of pause durations."),
                      QStringLiteral("pauseTrackingForContainer:"));
    auto* pauseMenu = new Menu(pauseContainer->title());
    for (int seconds : pauseDurations()) {
        MenuItem* item = pauseMenu->addItem(pauseTitle(seconds), QStringLiteral("pauseTrackingFor:"));
        item->setTag(seconds);
    }
    pauseContainer->setSubmenu(pauseMenu);
    menu->addItem(tr("Pause until Tomorrow", "Status menu: pauses tracking until tomorrow, or resumes it."),
                  QStringLiteral("toggleTracking:"));
    menu->addItem(MenuItem::separatorItem());

    menu->addItem(tr("Open Zelmor", "Status menu: opens the main application."),
                  QStringLiteral("startMainApplication:"));
    menu->addItem(tr("Launch at Login", "Status menu: check item, starts the tracker when the user logs in."),
                  QStringLiteral("toggleAutomaticLaunch:"));
    menu->addItem(tr("Ask for a Time Entry after Idle Time",
                     "Status menu: check item, asks what the user did while away from the computer."),
                  QStringLiteral("toggleAskAfterIdle:"));
    menu->addItem(MenuItem::separatorItem());

    menu->addItem(tr("Relaunch Tracker", "Status menu: restarts the tracker app."),
                  QStringLiteral("relaunch:"));
    MenuItem* quit =
        menu->addItem(tr("Quit Zelmor Tracker", "Status menu: quits the tracker app (asks first)."),
                      QStringLiteral("askToQuit:"), QStringLiteral("Q"));
    quit->setKeyEquivalentModifierMask(Qt::ControlModifier);
    return outlets;
}
