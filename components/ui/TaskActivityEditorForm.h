#pragma once

#include "components/ui/TaskActivityEditor.h"

#include <QWidget>

class QComboBox;
class QDateTimeEdit;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace ZelmorUI {

// The fields of the time-entry editor (title, project, start, and the end of a
// finished entry) with its confirm and cancel buttons, for the editor's dialog and
// its popovers alike. An end before the start cannot be confirmed.
class TaskActivityEditorForm : public QWidget {
    Q_OBJECT

public:
    explicit TaskActivityEditorForm(QWidget* parent = nullptr);

    // Shows the request's values, its project choices and, for a finished entry,
    // the end; the heading is the request's window title (none: no heading).
    void setRequest(const TaskActivityEditorRequest& request);
    TaskActivityEditorRequest::Kind kind() const { return m_kind; }
    // What the fields hold now; a start-timer form has no end.
    TaskActivityEditorValues values() const;
    bool canConfirm() const;

    QLineEdit* titleField() const { return m_title; }
    QComboBox* projectMenu() const { return m_project; }

    // The heading of a kind that has none of its own.
    static QString defaultHeading(TaskActivityEditorRequest::Kind kind);

Q_SIGNALS:
    void confirmed(const ZelmorUI::TaskActivityEditorValues& values);
    void cancelled();

private:
    void updateConfirmButton();

    TaskActivityEditorRequest::Kind m_kind = TaskActivityEditorRequest::Kind::startTimer;
    QLabel* m_heading;
    QLineEdit* m_title;
    QComboBox* m_project;
    QDateTimeEdit* m_start;
    QLabel* m_endLabel;
    QDateTimeEdit* m_end;
    QDialogButtonBox* m_buttons;
};

} // namespace ZelmorUI
