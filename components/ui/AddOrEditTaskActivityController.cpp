#include "components/ui/AddOrEditTaskActivityController.h"

#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"
#include "components/ui/TaskActivityEditorForm.h"

#include "platform/ui/Popover.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QThread>

#include <mutex>

namespace ZelmorUI {

namespace {

std::mutex editorMutex;
std::shared_ptr<TaskActivityEditor> substituteEditor;

std::shared_ptr<TaskActivityEditor> currentEditor()
{
    std::lock_guard lock(editorMutex);
    if (!substituteEditor) substituteEditor = TaskActivityEditor::makeDialogEditor();
    return substituteEditor;
}

} // namespace

AddOrEditTaskActivityController::AddOrEditTaskActivityController(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db, QObject* parent)
    : platform::ui::ViewController(parent), m_db(std::move(db))
{
}

AddOrEditTaskActivityController::~AddOrEditTaskActivityController() = default;

void AddOrEditTaskActivityController::configureForAddingTaskActivity(bool endingRightNow)
{
    m_endingRightNow = endingRightNow;
    m_editedTaskActivity.reset();
    refreshForm();
}

void AddOrEditTaskActivityController::configure(const ZelmorDatabase::TaskActivity& forEditing)
{
    m_editedTaskActivity = forEditing;
    m_endingRightNow = false;
    m_startDate = forEditing.startDate;
    m_endDate = forEditing.endDate.value_or(forEditing.startDate);
    m_title = forEditing.title;
    m_notes = forEditing.notes;
    m_provenanceMetadata = forEditing.provenanceMetadata;
    m_suggestedProjectID = forEditing.projectID;
    refreshForm();
}

void AddOrEditTaskActivityController::setPopover(platform::ui::Popover* popover, bool closesPopover)
{
    m_popover = popover;
    m_closesPopover = closesPopover;
}

void AddOrEditTaskActivityController::confirm(const TaskActivityEditorValues& values)
{
    finish(values);
    closePopover();
}

void AddOrEditTaskActivityController::cancel()
{
    closePopover();
}

void AddOrEditTaskActivityController::closePopover()
{
    if (m_popover && m_closesPopover) m_popover->close();
}

QWidget* AddOrEditTaskActivityController::loadView()
{
    auto* form = new TaskActivityEditorForm;
    m_form = form;
    connect(form, &TaskActivityEditorForm::confirmed, this,
            [this](const TaskActivityEditorValues& values) { confirm(values); });
    connect(form, &TaskActivityEditorForm::cancelled, this, [this] { cancel(); });
    form->setRequest(editorRequest(false));
    return form;
}

void AddOrEditTaskActivityController::refreshForm()
{
    if (m_form) m_form->setRequest(editorRequest(false));
}

TaskActivityEditorRequest AddOrEditTaskActivityController::editorRequest(bool centred) const
{
    TaskActivityEditorRequest request;
    request.kind = m_editedTaskActivity && m_editedTaskActivity->isRunning()
                       ? TaskActivityEditorRequest::Kind::editRunning
                       : TaskActivityEditorRequest::Kind::editFinished;
    request.windowTitle = m_titleLabel;
    request.centred = centred;
    request.values.title = m_title.value_or(QString());
    request.values.projectID = m_suggestedProjectID;
    request.values.start = ZelmorDatabase::dateTimeFromReferenceSeconds(m_startDate);
    if (request.kind == TaskActivityEditorRequest::Kind::editFinished)
        request.values.end = m_endingRightNow ? platform::Clock::current().now()
                                              : ZelmorDatabase::dateTimeFromReferenceSeconds(m_endDate);
    if (m_db) request.projects = TaskActivityEditorRequest::projectChoices(*m_db);
    return request;
}

void AddOrEditTaskActivityController::finish(const std::optional<TaskActivityEditorValues>& values) const
{
    if (!values) return;
    // Without a handler of the caller's, a new entry is created here; an edit
    // always needs the caller's handler.
    if (!m_saveHandler && (m_editedTaskActivity || !m_db)) return;
    TaskActivityDescriptor descriptor;
    descriptor.startDate =
        ZelmorDatabase::withoutFractionalSeconds(ZelmorDatabase::referenceSecondsFromDateTime(values->start));
    descriptor.endDate = ZelmorDatabase::withoutFractionalSeconds(
        ZelmorDatabase::referenceSecondsFromDateTime(values->end.value_or(values->start)));
    const QString title = values->title.trimmed();
    if (!title.isEmpty()) descriptor.title = title;
    descriptor.notes = m_notes;
    descriptor.projectID = values->projectID;
    descriptor.provenanceMetadata = m_provenanceMetadata;
    if (m_saveHandler) {
        m_saveHandler(descriptor);
        return;
    }
    m_db->mutateAsynchronouslyOrPresentError(
        __FILE__, __LINE__,
        [descriptor](ZelmorDatabase::DatabaseMutator& m) { createTaskActivity(m, descriptor, false); });
}

void presentEditorInPopoverSubstituteWindow(std::shared_ptr<AddOrEditTaskActivityController> editor,
                                            bool obtainFocus, bool center)
{
    if (!editor) return;
    auto* application = QCoreApplication::instance();
    if (!application) return;
    if (QThread::currentThread() != application->thread()) {
        QMetaObject::invokeMethod(
            application,
            [editor, obtainFocus, center] {
                presentEditorInPopoverSubstituteWindow(editor, obtainFocus, center);
            },
            Qt::QueuedConnection);
        return;
    }
    currentEditor()->present(
        editor->editorRequest(center),
        [editor](std::optional<TaskActivityEditorValues> values) { editor->finish(values); });
}

void setPopoverSubstituteEditor(std::shared_ptr<TaskActivityEditor> editor)
{
    std::lock_guard lock(editorMutex);
    substituteEditor = std::move(editor);
}

} // namespace ZelmorUI
