#pragma once

#include "components/database/TaskActivity.h"
#include "components/ui/TaskActivityDescriptor.h"
#include "components/ui/TaskActivityEditor.h"
#include "components/ui/TaskActivityEditorForm.h"

#include "platform/ui/Popover.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace ZelmorUI {

// The editor of a time entry to add over a given period, or of an existing entry,
// prefilled by its caller and handing back what the user saves as a
// TaskActivityDescriptor. Its view is the editor's form, for a popover; without
// one, TaskActivityEditor shows it in a window. The fields the editor does not
// show (notes, provenance) go into the descriptor as they were set.
class AddOrEditTaskActivityController : public platform::ui::ViewController {
    Q_OBJECT

public:
    using SaveHandler = std::function<void(const TaskActivityDescriptor& descriptor)>;

    explicit AddOrEditTaskActivityController(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                                             QObject* parent = nullptr);
    ~AddOrEditTaskActivityController() override;

    // The heading of the editor.
    void setTitleLabel(const QString& text)
    {
        m_titleLabel = text;
        refreshForm();
    }
    const QString& titleLabel() const { return m_titleLabel; }

    // Reference seconds (since 2001-01-01 00:00:00 UTC).
    void setStartDate(double referenceSeconds)
    {
        m_startDate = referenceSeconds;
        refreshForm();
    }
    void setEndDate(double referenceSeconds)
    {
        m_endDate = referenceSeconds;
        refreshForm();
    }
    void setTitle(std::optional<QString> title)
    {
        m_title = std::move(title);
        refreshForm();
    }
    void setNotes(std::optional<QString> notes) { m_notes = std::move(notes); }
    void setProvenanceMetadata(TaskActivityDescriptor::ProvenanceMetadata metadata)
    {
        m_provenanceMetadata = std::move(metadata);
    }
    // The project the editor proposes; none leaves the project empty.
    void setSuggestedProjectID(std::optional<int64_t> projectID)
    {
        m_suggestedProjectID = projectID;
        refreshForm();
    }
    void setSaveHandler(SaveHandler handler) { m_saveHandler = std::move(handler); }

    // A new entry; endingRightNow makes it end when the editor opens instead of
    // at the end that was set.
    void configureForAddingTaskActivity(bool endingRightNow);
    // An existing entry: its values fill the editor; a running one keeps running
    // (the editor has no end for it).
    void configure(const ZelmorDatabase::TaskActivity& forEditing);
    // The entry configure(forEditing:) was given; none while adding.
    const std::optional<ZelmorDatabase::TaskActivity>& editedTaskActivity() const
    {
        return m_editedTaskActivity;
    }
    bool endingRightNow() const { return m_endingRightNow; }

    // The popover that shows this editor; closesPopover makes confirming and
    // cancelling close it. The popover is not owned.
    void setPopover(platform::ui::Popover* popover, bool closesPopover);
    platform::ui::Popover* popover() const { return m_popover; }

    // What the editor's buttons do: confirm saves the values (as finish does) and
    // closes the popover when asked to; cancel only closes it.
    void confirm(const TaskActivityEditorValues& values);
    void cancel();

    const std::optional<QString>& title() const { return m_title; }
    const TaskActivityDescriptor::ProvenanceMetadata& provenanceMetadata() const
    {
        return m_provenanceMetadata;
    }
    const std::optional<int64_t>& suggestedProjectID() const { return m_suggestedProjectID; }
    double startDate() const { return m_startDate; }
    double endDate() const { return m_endDate; }

    // What the editor is asked to show, with the store's projects to choose from.
    TaskActivityEditorRequest editorRequest(bool centred) const;
    // The form of the loaded view; null before the view is made.
    TaskActivityEditorForm* form() const { return m_form; }
    // The user's answer: the descriptor of the confirmed values goes to the save
    // handler (start and end without fractions of a second, an empty title as
    // none); without one a new entry is written to the store. A cancelled editor
    // (none) saves nothing.
    void finish(const std::optional<TaskActivityEditorValues>& values) const;

protected:
    QWidget* loadView() override;

private:
    // Shows the current values in the loaded form.
    void refreshForm();
    void closePopover();

    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> m_db;
    std::optional<ZelmorDatabase::TaskActivity> m_editedTaskActivity;
    QPointer<platform::ui::Popover> m_popover;
    bool m_closesPopover = false;
    QPointer<TaskActivityEditorForm> m_form;
    QString m_titleLabel;
    double m_startDate = 0;
    double m_endDate = 0;
    bool m_endingRightNow = false;
    std::optional<QString> m_title;
    std::optional<QString> m_notes;
    TaskActivityDescriptor::ProvenanceMetadata m_provenanceMetadata;
    std::optional<int64_t> m_suggestedProjectID;
    SaveHandler m_saveHandler;
};

// Shows the controller's editor in a window of its own, near the status item or
// centred on the screen; the controller lives until the editor is closed. Runs
// on the main thread (it moves there when called elsewhere). The editor window
// always takes the focus, whatever obtainFocus says.
void presentEditorInPopoverSubstituteWindow(std::shared_ptr<AddOrEditTaskActivityController> editor,
                                            bool obtainFocus, bool center);

// The editor that presentEditorInPopoverSubstituteWindow shows: the dialog
// editor unless another one was set (tests script theirs). Null restores the dialog.
void setPopoverSubstituteEditor(std::shared_ptr<TaskActivityEditor> editor);

} // namespace ZelmorUI
