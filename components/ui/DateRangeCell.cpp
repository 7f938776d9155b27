#include "components/ui/DateRangeCell.h"

#include "components/database/ReferenceDate.h"

#include <QLocale>

namespace ZelmorUI {

QString DateRangeCell::text(const ZelmorDatabase::DateRangeHolder& range)
{
    const QDateTime start = ZelmorDatabase::dateTimeFromReferenceSeconds(range.startDate).toLocalTime();
    // The end is exclusive: a range up to midnight ends on its own day.
    const QDateTime end =
        ZelmorDatabase::dateTimeFromReferenceSeconds(qMax(range.startDate, range.endDate - 1)).toLocalTime();
    const QDateTime shownEnd = ZelmorDatabase::dateTimeFromReferenceSeconds(range.endDate).toLocalTime();
    const QLocale locale;
    const QString dash = QStringLiteral(" \u2013 ");
    if (start.date() == end.date())
        return locale.toString(start.time(), QLocale::ShortFormat) + dash +
               locale.toString(shownEnd.time(), QLocale::ShortFormat);
    return locale.toString(start, QLocale::ShortFormat) + dash +
           locale.toString(shownEnd, QLocale::ShortFormat);
}

void DateRangeCell::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant value = index.data(dateRangeRole);
    option->text = value.canConvert<ZelmorDatabase::DateRangeHolder>()
                       ? text(value.value<ZelmorDatabase::DateRangeHolder>())
                       : QString();
    option->features &= ~QStyleOptionViewItem::HasDecoration;
    if (!option->text.isEmpty()) option->features |= QStyleOptionViewItem::HasDisplay;
}

} // namespace ZelmorUI
