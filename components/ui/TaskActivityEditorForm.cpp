#include "components/ui/TaskActivityEditorForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ZelmorUI {

namespace {

QString translated(const char* text, const char* comment)
{
    return QCoreApplication::translate("TaskActivityEditor", text, comment);
}

} // namespace

TaskActivityEditorForm::TaskActivityEditorForm(QWidget* parent)
    : QWidget(parent), m_heading(new QLabel), m_title(new QLineEdit), m_project(new QComboBox),
      m_start(new QDateTimeEdit),
      m_endLabel(new QLabel(translated("End:", "Label of a time entry's end field."))),
      m_end(new QDateTimeEdit),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel))
{
    auto* form = new QFormLayout(this);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    // Titles are shown as typed, never as markup.
    m_heading->setTextFormat(Qt::PlainText);
    form->addRow(m_heading);
    m_title->setPlaceholderText(
        translated("What are you working on?", "Placeholder of a time entry's title field."));
    form->addRow(translated("Title:", "Label of a time entry's title field."), m_title);
    form->addRow(translated("Project:", "Label of a time entry's project menu."), m_project);
    m_start->setCalendarPopup(true);
    form->addRow(translated("Start:", "Label of a time entry's start field."), m_start);
    m_end->setCalendarPopup(true);
    form->addRow(m_endLabel, m_end);
    form->addRow(m_buttons);

    connect(m_start, &QDateTimeEdit::dateTimeChanged, this, &TaskActivityEditorForm::updateConfirmButton);
    connect(m_end, &QDateTimeEdit::dateTimeChanged, this, &TaskActivityEditorForm::updateConfirmButton);
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        if (canConfirm()) Q_EMIT confirmed(values());
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &TaskActivityEditorForm::cancelled);
    setRequest({});
}

QString TaskActivityEditorForm::defaultHeading(TaskActivityEditorRequest::Kind kind)
{
    switch (kind) {
    case TaskActivityEditorRequest::Kind::startTimer:
        return translated("Start Timer", "Title of the window that starts a new timer.");
    case TaskActivityEditorRequest::Kind::editRunning:
        return translated("Edit Running Timer", "Title of the window that edits the running timer.");
    case TaskActivityEditorRequest::Kind::editFinished:
        return translated("Edit Time Entry", "Title of the window that edits a finished time entry.");
    }
    return {};
}

void TaskActivityEditorForm::setRequest(const TaskActivityEditorRequest& request)
{
    m_kind = request.kind;
    m_heading->setText(request.windowTitle);
    m_heading->setVisible(!request.windowTitle.isEmpty());
    m_title->setText(request.values.title);

    m_project->clear();
    m_project->addItem(translated("No Project", "Project menu entry for a time entry without project."),
                       QVariant());
    for (const auto& choice : request.projects) {
        m_project->addItem(choice.title, QVariant::fromValue(qint64(choice.id)));
        if (request.values.projectID == choice.id) m_project->setCurrentIndex(m_project->count() - 1);
    }

    const QSignalBlocker blockStart(m_start);
    const QSignalBlocker blockEnd(m_end);
    m_start->setDateTime(request.values.start.toLocalTime());
    const bool hasEnd = request.kind == TaskActivityEditorRequest::Kind::editFinished;
    m_endLabel->setVisible(hasEnd);
    m_end->setVisible(hasEnd);
    m_end->setDateTime(request.values.end.value_or(request.values.start).toLocalTime());
    updateConfirmButton();
}

TaskActivityEditorValues TaskActivityEditorForm::values() const
{
    TaskActivityEditorValues values;
    values.title = m_title->text().trimmed();
    const QVariant projectID = m_project->currentData();
    if (projectID.isValid()) values.projectID = projectID.toLongLong();
    values.start = m_start->dateTime().toUTC();
    if (m_kind == TaskActivityEditorRequest::Kind::editFinished) values.end = m_end->dateTime().toUTC();
    return values;
}

bool TaskActivityEditorForm::canConfirm() const
{
    return m_kind != TaskActivityEditorRequest::Kind::editFinished ||
           m_end->dateTime() >= m_start->dateTime();
}

void TaskActivityEditorForm::updateConfirmButton()
{
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(canConfirm());
}

} // namespace ZelmorUI
