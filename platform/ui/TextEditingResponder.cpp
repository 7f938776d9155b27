#include "platform/ui/TextEditingResponder.h"

#include "platform/ui/MenuItem.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform::ui {

namespace {

const QString undoAction = QStringLiteral("undo:");
const QString redoAction = QStringLiteral("redo:");
const QString cutAction = QStringLiteral("cut:");
const QString copyAction = QStringLiteral("copy:");
const QString pasteAction = QStringLiteral("paste:");
const QString selectAllAction = QStringLiteral("selectAll:");
const QString deleteAction = QStringLiteral("delete:");

bool clipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// The same commands on QTextEdit and QPlainTextEdit.
template <typename Edit> bool canPerformOn(const Edit& edit, const QString& action)
{
    const bool selection = edit.textCursor().hasSelection();
    if (action == undoAction) return edit.document()->isUndoAvailable() && !edit.isReadOnly();
    if (action == redoAction) return edit.document()->isRedoAvailable() && !edit.isReadOnly();
    if (action == cutAction || action == deleteAction) return selection && !edit.isReadOnly();
    if (action == copyAction) return selection;
    if (action == pasteAction) return !edit.isReadOnly() && clipboardHasText();
    if (action == selectAllAction) return !edit.document()->isEmpty();
    return false;
}

template <typename Edit> void performOn(Edit& edit, const QString& action)
{
    if (action == undoAction)
        edit.undo();
    else if (action == redoAction)
        edit.redo();
    else if (action == cutAction)
        edit.cut();
    else if (action == copyAction)
        edit.copy();
    else if (action == pasteAction)
        edit.paste();
    else if (action == selectAllAction)
        edit.selectAll();
    else if (action == deleteAction)
        edit.textCursor().removeSelectedText();
}

} // namespace

bool TextEditingResponder::isTextEditingWidget(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget);
}

TextEditingResponder* TextEditingResponder::forWidget(QWidget* widget)
{
    if (!isTextEditingWidget(widget)) return nullptr;
    static TextEditingResponder responder;
    responder.m_widget = widget;
    return &responder;
}

Responder* TextEditingResponder::nextResponder() const
{
    return Responder::responderForWidget(m_widget);
}

bool TextEditingResponder::respondsTo(const QString& actionName) const
{
    if (!m_widget) return false;
    // Undo and redo stay with the field only while it has something to undo.
    if (actionName == undoAction || actionName == redoAction) return canPerform(actionName);
    return actionName == cutAction || actionName == copyAction || actionName == pasteAction ||
           actionName == selectAllAction || actionName == deleteAction;
}

bool TextEditingResponder::canPerform(const QString& action) const
{
    if (auto* line = qobject_cast<QLineEdit*>(m_widget.data())) {
        const bool selection = line->hasSelectedText();
        if (action == undoAction) return line->isUndoAvailable() && !line->isReadOnly();
        if (action == redoAction) return line->isRedoAvailable() && !line->isReadOnly();
        if (action == cutAction || action == deleteAction) return selection && !line->isReadOnly();
        if (action == copyAction) return selection && line->echoMode() == QLineEdit::Normal;
        if (action == pasteAction) return !line->isReadOnly() && clipboardHasText();
        if (action == selectAllAction) return !line->text().isEmpty();
        return false;
    }
    if (auto* text = qobject_cast<QTextEdit*>(m_widget.data())) return canPerformOn(*text, action);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_widget.data())) return canPerformOn(*plain, action);
    return false;
}

bool TextEditingResponder::perform(const QString& actionName, QObject*)
{
    if (!respondsTo(actionName) || !canPerform(actionName)) return false;
    if (auto* line = qobject_cast<QLineEdit*>(m_widget.data())) {
        if (actionName == undoAction)
            line->undo();
        else if (actionName == redoAction)
            line->redo();
        else if (actionName == cutAction)
            line->cut();
        else if (actionName == copyAction)
            line->copy();
        else if (actionName == pasteAction)
            line->paste();
        else if (actionName == selectAllAction)
            line->selectAll();
        else if (actionName == deleteAction)
            line->del();
    } else if (auto* text = qobject_cast<QTextEdit*>(m_widget.data())) {
        performOn(*text, actionName);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_widget.data())) {
        performOn(*plain, actionName);
    }
    return true;
}

bool TextEditingResponder::validateMenuItem(MenuItem& item)
{
    return canPerform(item.action());
}

} // namespace platform::ui
