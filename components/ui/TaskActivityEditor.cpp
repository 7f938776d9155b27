#include "components/ui/TaskActivityEditor.h"

#include "components/database/PotentiallyMutableDatabase.h"
#include "components/ui/TaskActivityEditorForm.h"

#include "platform/foundation/Log.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace ZelmorUI {

namespace {

void addProjectChoices(QList<TaskActivityEditorRequest::ProjectChoice>& choices,
                       const std::vector<ZelmorDatabase::ProjectNode>& nodes, const QString& prefix)
{
    for (const auto& node : nodes) {
        if (node.project.isArchived) continue;
        const QString title = prefix.isEmpty() ? node.project.title
                                               : QString(prefix + QStringLiteral(" › ") + node.project.title);
        choices.push_back({node.project.id, title});
        addProjectChoices(choices, node.children, title);
    }
}

class DialogEditor : public TaskActivityEditor {
public:
    void present(const TaskActivityEditorRequest& request, Completion completion) override
    {
        auto* dialog = new QDialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(request.windowTitle.isEmpty()
                                   ? TaskActivityEditorForm::defaultHeading(request.kind)
                                   : request.windowTitle);
        auto* layout = new QVBoxLayout(dialog);
        auto* form = new TaskActivityEditorForm;
        TaskActivityEditorRequest shown = request;
        shown.windowTitle.clear(); // the dialog's title bar says it
        form->setRequest(shown);
        layout->addWidget(form);

        auto done = std::make_shared<bool>(false);
        auto finish = [done, completion](const TaskActivityEditorValues* values) {
            if (*done) return;
            *done = true;
            if (!completion) return;
            if (values)
                completion(*values);
            else
                completion(std::nullopt);
        };
        QObject::connect(form, &TaskActivityEditorForm::confirmed, dialog,
                         [dialog, finish](const TaskActivityEditorValues& values) {
                             finish(&values);
                             dialog->accept();
                         });
        QObject::connect(form, &TaskActivityEditorForm::cancelled, dialog, &QDialog::reject);
        QObject::connect(dialog, &QDialog::rejected, dialog, [finish] { finish(nullptr); });

        if (request.centred) {
            if (QScreen* screen = QGuiApplication::primaryScreen()) {
                dialog->adjustSize();
                dialog->move(screen->availableGeometry().center() - dialog->rect().center());
            }
        }
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    }
};

} // namespace

QList<TaskActivityEditorRequest::ProjectChoice>
TaskActivityEditorRequest::projectChoices(const ZelmorDatabase::PotentiallyMutableDatabase& db)
{
    QList<ProjectChoice> choices;
    try {
        addProjectChoices(choices, db.projectTree(), QString());
    } catch (const std::exception& error) {
        qCWarning(lcZelmor) << "Reading projects for the editor failed:" << error.what();
        choices.clear();
    }
    return choices;
}

std::shared_ptr<TaskActivityEditor> TaskActivityEditor::makeDialogEditor()
{
    return std::make_shared<DialogEditor>();
}

} // namespace ZelmorUI
