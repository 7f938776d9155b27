#pragma once

#include "components/database/Project.h"
#include "components/database/TaskActivity.h"
#include "components/ui/TaskActivityEditor.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>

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
// In the tracker the manager owns the running entry: it carries out stop and
// start requests of the other programs. In the main application it only reads:
// the tracker alone writes the running entry, so two programs never race to stop
// or start it; changed() follows the tracker's announcements and the store.
//
// Everything returns early when there is no store. Main thread, except
// hasRunningActivity(), which may be asked from any thread.
class OngoingTaskActivityManager : public QObject {
    Q_OBJECT

public:
    using DatabaseProvider = std::function<std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>()>;
    enum class Mode { tracker = 0, mainApplication = 1 };

    // The running entry and its project.
    struct OngoingTaskActivityInfo {
        ZelmorDatabase::TaskActivity taskActivity;
        std::optional<ZelmorDatabase::Project> project;
    };

    // Without a provider the store of DatabaseWrapper.sharedInstance is used.
    explicit OngoingTaskActivityManager(DatabaseProvider database = {}, Mode mode = Mode::tracker);
    ~OngoingTaskActivityManager() override;

    Mode mode() const { return m_mode; }

    static QString startTaskRequestedNotification();
    static QString updatedNotification(); // "OngoingTaskActivityManagerUpdatedNotification"
    static QString stopNotification();    // "StopOngoingActivityNotification"
    // Tells this process and the other programs that a time entry changed outside
    // any manager (the main window's editor), so the tracker's menu shows it.
    static void postUpdatedNotification();
    // Another program asks the tracker to start a timer; its user info holds
    // "title" (text), "projectID" (integer) and "start" (reference seconds).
    static QString startRequestNotification();
    static constexpr int kMaximumRequestedTitleLength = 1000;

    // Asks the tracker to start a timer with these values; false when the
    // request could not be posted.
    static bool requestStart(const TaskActivityEditorValues& values);
    // What a start request asks for, as the tracker carries it out: the title
    // (none when it is not text; the whole request refused when it is longer than
    // kMaximumRequestedTitleLength), a project that exists (else none), a start
    // not after now (else now).
    static std::optional<TaskActivityEditorValues>
    valuesOfStartRequest(const QVariantMap& userInfo, const ZelmorDatabase::PotentiallyMutableDatabase& db,
                         const QDateTime& now);

    // The running entry of a store, read on the caller's thread.
    static std::optional<ZelmorDatabase::TaskActivity>
    runningActivityIn(const ZelmorDatabase::PotentiallyMutableDatabase& db);

    bool hasRunningActivity() const;
    std::optional<ZelmorDatabase::TaskActivity> runningActivity() const;
    std::optional<ZelmorDatabase::TaskActivity> latestRunningActivity() const { return runningActivity(); }
    std::optional<OngoingTaskActivityInfo> runningTaskActivityInfo() const;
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

    void startRequested(const QVariantMap& userInfo);

    DatabaseProvider m_database;
    Mode m_mode;
    std::shared_ptr<TaskActivityEditor> m_editor;
    Notifier m_notifier;
    std::function<QDateTime()> m_clock;
    struct Observers;
    std::unique_ptr<Observers> m_observers;
};

} // namespace ZelmorUI
