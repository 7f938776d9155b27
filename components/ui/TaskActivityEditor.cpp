#include "components/ui/TaskActivityEditor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace ZelmorUI {

namespace {

QString translated(const char* text, const char* comment)
{
    return QCoreApplication::translate("TaskActivityEditor", text, comment);
}

class DialogEditor : public TaskActivityEditor {
public:
    void present(const TaskActivityEditorRequest& request, Completion completion) override
    {
        auto* dialog = new QDialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        switch (request.kind) {
        case TaskActivityEditorRequest::Kind::startTimer:
            dialog->setWindowTitle(translated("Start Timer", "Title of the window that starts a new timer."));
            break;
        case TaskActivityEditorRequest::Kind::editRunning:
            dialog->setWindowTitle(
                translated("Edit Running Timer", "Title of the window that edits the running timer."));
            break;
        case TaskActivityEditorRequest::Kind::editFinished:
            dialog->setWindowTitle(
                translated("Edit Time Entry", "Title of the window that edits a finished time entry."));
            break;
        }
        if (!request.windowTitle.isEmpty()) dialog->setWindowTitle(request.windowTitle);

        auto* form = new QFormLayout(dialog);
        auto* title = new QLineEdit(request.values.title);
        title->setPlaceholderText(
            translated("What are you working on?", "Placeholder of a time entry's title field."));
        form->addRow(translated("Title:", "Label of a time entry's title field."), title);

        auto* project = new QComboBox;
        project->addItem(translated("No Project", "Project menu entry for a time entry without project."),
                         QVariant());
        for (const auto& choice : request.projects) {
            project->addItem(choice.title, QVariant::fromValue(qint64(choice.id)));
            if (request.values.projectID == choice.id) project->setCurrentIndex(project->count() - 1);
        }
        form->addRow(translated("Project:", "Label of a time entry's project menu."), project);

        auto* start = new QDateTimeEdit(request.values.start.toLocalTime());
        start->setCalendarPopup(true);
        form->addRow(translated("Start:", "Label of a time entry's start field."), start);

        QDateTimeEdit* end = nullptr;
        if (request.kind == TaskActivityEditorRequest::Kind::editFinished) {
            end = new QDateTimeEdit(request.values.end.value_or(request.values.start).toLocalTime());
            end->setCalendarPopup(true);
            form->addRow(translated("End:", "Label of a time entry's end field."), end);
        }

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        form->addRow(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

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
        // An end before the start cannot be confirmed.
        if (end) {
            auto check = [start, end, buttons] {
                buttons->button(QDialogButtonBox::Ok)->setEnabled(end->dateTime() >= start->dateTime());
            };
            QObject::connect(start, &QDateTimeEdit::dateTimeChanged, dialog, check);
            QObject::connect(end, &QDateTimeEdit::dateTimeChanged, dialog, check);
        }
        QObject::connect(dialog, &QDialog::accepted, dialog, [=] {
            TaskActivityEditorValues values;
            values.title = title->text().trimmed();
            const QVariant projectID = project->currentData();
            if (projectID.isValid()) values.projectID = projectID.toLongLong();
            values.start = start->dateTime().toUTC();
            if (end) values.end = end->dateTime().toUTC();
            finish(&values);
        });
        QObject::connect(dialog, &QDialog::rejected, dialog, [=] { finish(nullptr); });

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

std::shared_ptr<TaskActivityEditor> TaskActivityEditor::makeDialogEditor()
{
    return std::make_shared<DialogEditor>();
}

} // namespace ZelmorUI
