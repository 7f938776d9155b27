#include "app/shell/MainWindowToolbar.h"

#include "components/legacy/HelperPreferences.h"
#include "components/legacy/MainAppPreferences.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ToolbarItem.h"
#include "platform/ui/TrackingSeparatorToolbarItem.h"

#include <QCoreApplication>
#include <QSizePolicy>
#include <QWidget>

namespace MainWindowToolbar {

namespace {

const char* const context = "MainWindowController";

} // namespace

std::vector<Edit> rebuildEdits(const QStringList& identifiers, const QString& searchFieldItem,
                               const QString& leftSpacerItem, const QString& separatorIdentifier,
                               bool hasTrackingSeparator)
{
    std::vector<Edit> edits;
    QStringList items = identifiers;
    const auto perform = [&](Edit edit) {
        items = applied(items, {edit});
        edits.push_back(std::move(edit));
    };
    if (!searchFieldItem.isEmpty())
        for (int i = 0; i < items.size(); ++i)
            if (items[i] == searchFieldItem) {
                perform({Edit::Kind::remove, i, searchFieldItem});
                perform({Edit::Kind::insert, i, customSearchItemIdentifier()});
            }
    if (!leftSpacerItem.isEmpty())
        if (const int i = int(items.indexOf(leftSpacerItem)); i >= 0)
            perform({Edit::Kind::remove, i, leftSpacerItem});
    if (const int i = int(items.indexOf(platform::ui::ToolbarItem::flexibleSpaceIdentifier())); i >= 0) {
        if (!hasTrackingSeparator && !separatorIdentifier.isEmpty())
            perform({Edit::Kind::insert, i + 1, separatorIdentifier});
        perform({Edit::Kind::insert, i + 1, newProjectItemIdentifier()});
    }
    return edits;
}

QStringList applied(QStringList identifiers, const std::vector<Edit>& edits)
{
    for (const Edit& edit : edits) {
        if (edit.kind == Edit::Kind::remove) {
            if (edit.index >= 0 && edit.index < identifiers.size()) identifiers.removeAt(edit.index);
        } else {
            identifiers.insert(qBound(0, edit.index, int(identifiers.size())), edit.identifier);
        }
    }
    return identifiers;
}

void prepareToolbar(platform::ui::Toolbar* toolbar, bool& prepared, const QString& searchFieldItem,
                    const QString& leftSpacerItem, const QString& separatorIdentifier)
{
    if (!toolbar || prepared) return;
    prepared = true;
    QStringList identifiers;
    bool hasTrackingSeparator = false;
    for (const platform::ui::ToolbarItem* item : toolbar->items()) {
        identifiers << item->itemIdentifier();
        hasTrackingSeparator =
            hasTrackingSeparator || qobject_cast<const platform::ui::TrackingSeparatorToolbarItem*>(item);
    }
    for (const Edit& edit : rebuildEdits(identifiers, searchFieldItem, leftSpacerItem, separatorIdentifier,
                                         hasTrackingSeparator)) {
        if (edit.kind == Edit::Kind::remove)
            toolbar->removeItemAtIndex(edit.index);
        else
            toolbar->insertItemWithItemIdentifier(edit.identifier, edit.index);
    }
    for (platform::ui::ToolbarItem* item : toolbar->items())
        if (QWidget* view = item->view()) {
            QSizePolicy policy = view->sizePolicy();
            if (policy.horizontalPolicy() == QSizePolicy::Preferred ||
                policy.horizontalPolicy() == QSizePolicy::Maximum ||
                policy.horizontalPolicy() == QSizePolicy::Ignored)
                policy.setHorizontalPolicy(QSizePolicy::Minimum);
            else if (policy.horizontalPolicy() == QSizePolicy::Expanding)
                policy.setHorizontalPolicy(QSizePolicy::MinimumExpanding);
            view->setSizePolicy(policy);
        }
}

TimerButtonAppearance timerButtonAppearance(const std::optional<RunningTimer>& running,
                                            const TimerButtonSettings& settings)
{
    TimerButtonAppearance appearance;
    appearance.enabled = settings.addTaskButtonEnabled;
    appearance.hidden = !settings.tasksAvailable;
    if (!running) {
        appearance.symbol = QStringLiteral("clock.badge.play");
        appearance.text = QCoreApplication::translate(context, "Start Timer", "Button to start a new timer.");
        appearance.action = TimerAction::startTaskActivity;
    } else {
        appearance.symbol = QStringLiteral("clock.badge.stop");
        const bool tint = settings.colorStopTimerItemForCurrentTimerProject.value_or(
            settings.colorStatusItemForCurrentTaskProject);
        if (tint && running->projectColor) appearance.tint = running->projectColor;
        const std::optional<QString> title =
            running->cachedTitle ? running->cachedTitle : running->projectTitle;
        // The title is filled in once, so a title holding "%2" stays as typed.
        appearance.text =
            title ? QCoreApplication::translate(
                        context, "Stop '%1'",
                        "Button to stop a running timer (template string containing the timer's title).")
                        .arg(*title)
                  : QCoreApplication::translate(context, "Stop Timer", "Button to stop a running timer.");
        appearance.action = TimerAction::stopTaskActivity;
    }
    appearance.imageOnly = settings.hideToolbarButtonLabels;
    appearance.title = settings.hideToolbarButtonLabels ? QString() : appearance.text;
    return appearance;
}

TimerButtonAppearance addTimeEntryButtonAppearance(const QString& storyboardTitle,
                                                   const TimerButtonSettings& settings)
{
    TimerButtonAppearance appearance;
    appearance.enabled = settings.addTaskButtonEnabled;
    appearance.hidden = !settings.tasksAvailable;
    appearance.symbol = QStringLiteral("clock.badge.plus");
    appearance.text = storyboardTitle;
    appearance.imageOnly = settings.hideToolbarButtonLabels;
    appearance.title = settings.hideToolbarButtonLabels ? QString() : storyboardTitle;
    return appearance;
}

TimerButtonSettings storedTimerButtonSettings()
{
    const auto& preferences = ZelmorLegacy::MainAppPreferences::sharedInstance();
    TimerButtonSettings settings;
    settings.hideToolbarButtonLabels =
        preferences.getBool(QStringLiteral("MainWindowController_hideToolbarButtonLabels")).value_or(false);
    settings.colorStopTimerItemForCurrentTimerProject =
        preferences.getBool(QStringLiteral("MainWindowController_colorStopTimerItemForCurrentTimerProject"));
    settings.colorStatusItemForCurrentTaskProject =
        ZelmorLegacy::HelperPreferences::sharedInstance().colorStatusItemForCurrentTaskProject();
    return settings;
}

} // namespace MainWindowToolbar
