#pragma once

#include "components/database/DateRangeHolder.h"

#include <QMetaType>
#include <QStyledItemDelegate>

#include <optional>

Q_DECLARE_METATYPE(ZelmorDatabase::DateRangeHolder)

namespace ZelmorUI {

// Draws a date range (a DateRangeHolder under dateRangeRole) in local time:
// "09:00 – 10:30" within a day, with the dates when it spans several; nothing for
// a cell without one.
class DateRangeCell : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int dateRangeRole = Qt::UserRole + 0x5a02;

    using QStyledItemDelegate::QStyledItemDelegate;

    static QString text(const ZelmorDatabase::DateRangeHolder& range);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace ZelmorUI
