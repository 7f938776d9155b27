#pragma once

#include <QLabel>

// A one-line label that cuts a text too long for its width with an ellipsis (at
// the end, in the middle or at the start), and then shows the whole text as its
// tool tip. text() stays whole.
class TruncatingLabel : public QLabel {
    Q_OBJECT
public:
    explicit TruncatingLabel(Qt::TextElideMode elideMode, QWidget* parent = nullptr);

    Qt::TextElideMode elideMode() const { return m_elideMode; }

    // What the label shows at its current width.
    QString displayedText() const;
    bool isTruncated() const { return displayedText() != text(); }

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode m_elideMode;
};
