#include "components/ui/AddOrEditTaskActivityController.h"

#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"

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

void addProjects(QList<TaskActivityEditorRequest::ProjectChoice>& choices,
                 const std::vector<ZelmorDatabase::ProjectNode>& nodes, const QString& prefix)
{
    for (const auto& node : nodes) {
        if (node.project.isArchived) continue;
        const QString title = prefix.isEmpty() ? node.project.title
                                               : QString(prefix + QStringLiteral(" › ") + node.project.title);
        choices.push_back({node.project.id, title});
        addProjects(choices, node.children, title);
    }
}

} // namespace

AddOrEditTaskActivityController::AddOrEditTaskActivityController(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db)
    : m_db(std::move(db))
{
}

void AddOrEditTaskActivityController::configureForAddingTaskActivity(bool endingRightNow)
{
    m_endingRightNow = endingRightNow;
}

TaskActivityEditorRequest AddOrEditTaskActivityController::editorRequest(bool centred) const
{
    TaskActivityEditorRequest request;
    request.kind = TaskActivityEditorRequest::Kind::editFinished;
    request.windowTitle = m_titleLabel;
    request.centred = centred;
    request.values.title = m_title.value_or(QString());
    request.values.projectID = m_suggestedProjectID;
    request.values.start = ZelmorDatabase::dateTimeFromReferenceSeconds(m_startDate);
    request.values.end = m_endingRightNow ? platform::Clock::current().now()
                                          : ZelmorDatabase::dateTimeFromReferenceSeconds(m_endDate);
    if (m_db) {
        try {
            addProjects(request.projects, m_db->projectTree(), QString());
        } catch (const std::exception& error) {
            qCWarning(lcZelmor) << "Reading projects for the editor failed:" << error.what();
        }
    }
    return request;
}

void AddOrEditTaskActivityController::finish(const std::optional<TaskActivityEditorValues>& values) const
{
    if (!values || !m_saveHandler) return;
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
    m_saveHandler(descriptor);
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
