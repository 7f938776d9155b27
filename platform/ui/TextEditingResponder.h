#pragma once

#include "platform/ui/Responder.h"

#include <QPointer>
#include <QWidget>

namespace platform::ui {

// The focused text field's place at the head of the responder chain: Edit menu
// commands (cut:, copy:, paste:, selectAll:, delete:) act on the field, and so do
// undo: and redo: while the field has typing to undo or redo; after that they go on
// to the window's undo stack. Every other action passes to the field's owner.
class TextEditingResponder : public Responder {
public:
    // The responder for the widget when it edits text (QLineEdit, QTextEdit,
    // QPlainTextEdit), else null. One object, rebound to each widget asked for.
    static TextEditingResponder* forWidget(QWidget* widget);
    static bool isTextEditingWidget(const QWidget* widget);

    QWidget* widget() const { return m_widget; }

    Responder* nextResponder() const override;
    bool respondsTo(const QString& actionName) const override;
    bool perform(const QString& actionName, QObject* sender) override;
    bool validateMenuItem(MenuItem& item) override;

private:
    bool canPerform(const QString& actionName) const;

    QPointer<QWidget> m_widget;
};

} // namespace platform::ui
