#pragma once

#include "components/database/TaskActivity.h"
#include "components/ui/TaskActivityEditor.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace platform::ui {
class MenuItem;
}

namespace ZelmorUI {

// The running time entry (the timer): starts, stops and edits it in the store.
// A time entry runs while it has no end; at most one runs at a time. Every change
// is announced to the other programs with the distributed
// OngoingTaskActivityManagerUpdatedNotification (and inside this process on the
// default notification centre); a StopOngoingActivityNotification from another
// program stops the running entry.
//
// Everything returns early when there is no store. Main thread, except
// hasRunningActivity(), which may be asked from any thread.
class OngoingTaskActivityManager : public QObject {
    Q_OBJECT

public:
    using DatabaseProvider = std::function<std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>()>;

    // Without a provider the store of DatabaseWrapper.sharedInstance is used.
    explicit OngoingTaskActivityManager(DatabaseProvider database = {});
    ~OngoingTaskActivityManager() override;

    static QString startTaskRequestedNotification();
    static QString updatedNotification(); // "OngoingTaskActivityManagerUpdatedNotification"
    static QString stopNotification();    // "StopOngoingActivityNotification"

    // The running entry of a store, read on the caller's thread.
    static std::optional<ZelmorDatabase::TaskActivity>
    runningActivityIn(const ZelmorDatabase::PotentiallyMutableDatabase& db);

    bool hasRunningActivity() const;
    std::optional<ZelmorDatabase::TaskActivity> runningActivity() const;
    // The running entry, else the one that ended last.
    std::optional<ZelmorDatabase::TaskActivity> latestActivity() const;
    // Recent entries with a title, newest first, one per title and project.
    std::vector<ZelmorDatabase::TaskActivity> recentDistinctActivities(int limit) const;

    void showEditorToStartTaskActivity();
    void stopRunningActivityWithShowNotification(bool showNotification, bool autoStopped);
    void editRunningOrLatestTask();
    void updateEditRunningOrLatestTaskMenuItem(platform::ui::MenuItem& item) const;
    void editTaskActivity(const ZelmorDatabase::TaskActivity& activity, bool center);

    // Starts an entry now (or at values.start); a running one ends where the new
    // one starts. Returns the new entry, or none when the write failed.
    std::optional<ZelmorDatabase::TaskActivity> startTaskActivity(const TaskActivityEditorValues& values);
    // Stops the running entry at `end` (not before its start); false when none ran
    // or the write failed.
    bool stopRunningActivity(const QDateTime& end);

    // Seams: the editor, how a user notification is shown, the clock.
    void setEditor(std::shared_ptr<TaskActivityEditor> editor);
    std::shared_ptr<TaskActivityEditor> editor() const { return m_editor; }
    using Notifier = std::function<void(const QString& title, const QString& body)>;
    void setNotifier(Notifier notifier);
    void setClock(std::function<QDateTime()> clock);

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> database() const;
    bool updateEntry(const ZelmorDatabase::TaskActivity& entry, const TaskActivityEditorValues& values);
    TaskActivityEditorRequest requestFor(TaskActivityEditorRequest::Kind kind,
                                         TaskActivityEditorValues values) const;
    void announceChange();
    QDateTime now() const;

    DatabaseProvider m_database;
    std::shared_ptr<TaskActivityEditor> m_editor;
    Notifier m_notifier;
    std::function<QDateTime()> m_clock;
    struct Observers;
    std::unique_ptr<Observers> m_observers;
};

} // namespace ZelmorUI
