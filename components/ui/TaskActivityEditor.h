#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace ZelmorUI {

// What the time-entry editor shows and gives back.
struct TaskActivityEditorValues {
    QString title = {};
    std::optional<int64_t> projectID = {};
    QDateTime start = {};
    std::optional<QDateTime> end = {}; // none for a running entry

    bool operator==(const TaskActivityEditorValues&) const = default;
};

struct TaskActivityEditorRequest {
    enum class Kind { startTimer, editRunning, editFinished };
    struct ProjectChoice {
        int64_t id = 0;
        QString title;
    };

    Kind kind = Kind::startTimer;
    // The editor's heading; empty: the kind's own.
    QString windowTitle;
    TaskActivityEditorValues values;
    QList<ProjectChoice> projects;
    // Centred on the screen rather than near the status item.
    bool centred = false;

    // The store's live, unarchived projects in tree order, titled "Parent › Child";
    // empty (with a log line) when they cannot be read.
    static QList<ProjectChoice> projectChoices(const ZelmorDatabase::PotentiallyMutableDatabase& db);
};

// Shows the editor of a time entry and hands back what the user confirmed (none
// when cancelled). The editor is asynchronous: the completion may run later, on
// the main thread. Tests install a scripted editor.
class TaskActivityEditor {
public:
    virtual ~TaskActivityEditor() = default;
    using Completion = std::function<void(std::optional<TaskActivityEditorValues>)>;
    virtual void present(const TaskActivityEditorRequest& request, Completion completion) = 0;

    // A small Qt dialog: title, project and start (and end for a finished entry).
    static std::shared_ptr<TaskActivityEditor> makeDialogEditor();
};

} // namespace ZelmorUI
