#pragma once

#include <QStyledItemDelegate>

namespace ZelmorUI {

// Draws a duration (seconds, a double under durationRole) in the compact style
// ("2h 5m"), right-aligned; nothing for a cell without one.
class DurationCell : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int durationRole = Qt::UserRole + 0x5a01;

    using QStyledItemDelegate::QStyledItemDelegate;

    static QString text(double seconds);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace ZelmorUI
