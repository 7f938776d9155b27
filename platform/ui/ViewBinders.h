#pragma once

#include "platform/rx/Binder.h"

#include <QLabel>
#include <QWidget>

namespace platform::ui {

// Binders a view's state is driven by: true shows (enables) the view, false hides
// (disables) it; a label takes each text as plain text.
class ViewBinders {
public:
    static rx::Binder<bool> isVisible(QWidget* view)
    {
        return rx::Binder<bool>(view, [](QWidget& v, bool visible) { v.setVisible(visible); });
    }
    static rx::Binder<bool> isEnabled(QWidget* view)
    {
        return rx::Binder<bool>(view, [](QWidget& v, bool enabled) { v.setEnabled(enabled); });
    }
    static rx::Binder<QString> text(QLabel* label)
    {
        return rx::Binder<QString>(label, [](QLabel& l, const QString& text) {
            l.setTextFormat(Qt::PlainText);
            l.setText(text);
        });
    }
};

} // namespace platform::ui
