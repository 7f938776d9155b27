#pragma once

#include <QLabel>

// A one-line label that cuts a text too long for its width at the end with an
// ellipsis, and then shows the whole text as its tool tip. text() stays whole.
class TailTruncatingLabel : public QLabel {
    Q_OBJECT
public:
    explicit TailTruncatingLabel(QWidget* parent = nullptr);

    // What the label shows at its current width.
    QString displayedText() const;
    bool isTruncated() const { return displayedText() != text(); }

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
