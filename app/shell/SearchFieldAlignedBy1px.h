#pragma once

#include <QLineEdit>

// The toolbar's search field: a line edit with a clear button. Qt places widgets
// on whole logical pixels and centres the text itself, so it needs no half-pixel
// correction on dense screens: its geometry is the base class's at every scale.
class SearchFieldAlignedBy1px : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchFieldAlignedBy1px(QWidget* parent = nullptr);
};
