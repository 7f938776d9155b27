#include "app/shell/TruncatingLabel.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

TruncatingLabel::TruncatingLabel(Qt::TextElideMode elideMode, QWidget* parent)
    : QLabel(parent), m_elideMode(elideMode)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QString TruncatingLabel::displayedText() const
{
    return fontMetrics().elidedText(text(), m_elideMode, contentsRect().width());
}

QSize TruncatingLabel::minimumSizeHint() const
{
    // As narrow as an ellipsis: the row decides the width, the text gives way.
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")), QLabel::minimumSizeHint().height()};
}

bool TruncatingLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (isTruncated())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void TruncatingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), displayedText(), foregroundRole());
}
