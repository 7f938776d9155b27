#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::ui {
class Toolbar;
}

// The main window's toolbar: the one-time rebuild that puts the items made in
// code into the toolbar, and the look of the two timer buttons.
namespace MainWindowToolbar {

inline QString newProjectItemIdentifier()
{
    return QStringLiteral("info.vantorex.Zelmor2.newProject");
}
inline QString customSearchItemIdentifier()
{
    return QStringLiteral("info.vantorex.Zelmor2.customSearchItem");
}
// The separator's identifier is this prefix and a UUID, one per window.
inline QString leftSidebarTrackingSeparatorPrefix()
{
    return QStringLiteral("info.vantorex.Zelmor2.leftSidebarTrackingSeparator.");
}

// One step of the rebuild, applied in order to the toolbar.
struct Edit {
    enum class Kind { remove, insert };
    Kind kind;
    int index;
    QString identifier; // of the item inserted, or removed
    bool operator==(const Edit&) const = default;
};

// The rebuild over the toolbar's item identifiers: every search field item
// becomes the search item in its place; the left spacer goes; after the first
// flexible space come the new-project item and, unless a tracking separator is
// already there, the separator. Without a flexible space nothing is inserted.
// Empty identifiers stand for outlets that are not set.
std::vector<Edit> rebuildEdits(const QStringList& identifiers, const QString& searchFieldItem,
                               const QString& leftSpacerItem, const QString& separatorIdentifier,
                               bool hasTrackingSeparator);
// The identifiers after the edits.
QStringList applied(QStringList identifiers, const std::vector<Edit>& edits);

// Runs the rebuild once on a toolbar (its delegate makes the inserted items);
// `prepared` is set on the first call with a toolbar, and later calls do
// nothing. Every item view then keeps at least its size hint: a narrow window
// moves items into the overflow menu rather than squeezing them.
void prepareToolbar(platform::ui::Toolbar* toolbar, bool& prepared, const QString& searchFieldItem,
                    const QString& leftSpacerItem, const QString& separatorIdentifier);

// The running timer as the buttons show it.
struct RunningTimer {
    std::optional<QString> cachedTitle;
    std::optional<QString> projectTitle;
    std::optional<QColor> projectColor;
};

enum class TimerAction { startTaskActivity, stopTaskActivity };

struct TimerButtonAppearance {
    QString symbol;
    std::optional<QColor> tint; // the symbol tinted with the project's colour
    QString text;               // the tooltip, and the title unless labels are hidden
    QString title;
    bool imageOnly = false;
    TimerAction action = TimerAction::startTaskActivity;
    bool enabled = true;
    bool hidden = false;
    bool operator==(const TimerButtonAppearance&) const = default;
};

struct TimerButtonSettings {
    bool hideToolbarButtonLabels = false;
    // "MainWindowController_colorStopTimerItemForCurrentTimerProject"; unset: the
    // tracker's own colour setting.
    std::optional<bool> colorStopTimerItemForCurrentTimerProject;
    bool colorStatusItemForCurrentTaskProject = false;
    bool tasksAvailable = true;
    bool addTaskButtonEnabled = true;
};

// The timer button: start without a running timer, else stop with its title
// (the entry's cached title, even empty; else its project's title).
TimerButtonAppearance timerButtonAppearance(const std::optional<RunningTimer>& running,
                                            const TimerButtonSettings& settings);

// The add-time-entry button keeps its title, which becomes its tooltip.
TimerButtonAppearance addTimeEntryButtonAppearance(const QString& storyboardTitle,
                                                   const TimerButtonSettings& settings);

// The settings as stored.
TimerButtonSettings storedTimerButtonSettings();

} // namespace MainWindowToolbar
