#pragma once

#include "app/shell/TruncatingLabel.h"

// A one-line label that cuts a text too long for its width at the end with an
// ellipsis, and then shows the whole text as its tool tip. text() stays whole.
class TailTruncatingLabel : public TruncatingLabel {
    Q_OBJECT
public:
    explicit TailTruncatingLabel(QWidget* parent = nullptr) : TruncatingLabel(Qt::ElideRight, parent) {}
};
