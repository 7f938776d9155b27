#include "components/ui/DurationCell.h"

#include "components/database/DurationFormatter.h"

#include <QApplication>
#include <QPainter>

namespace ZelmorUI {

QString DurationCell::text(double seconds)
{
    return ZelmorDatabase::DurationFormatter::format(ZelmorDatabase::DurationFormatter::Style::compact,
                                                     seconds);
}

void DurationCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const QVariant value = index.data(durationRole);
    if (!value.isValid()) return;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(
        opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect rect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    painter->drawText(rect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text(value.toDouble()));
    painter->restore();
}

QSize DurationCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QVariant value = index.data(durationRole);
    opt.text = value.isValid() ? text(value.toDouble()) : QString();
    // The style measures only text it is told is there.
    if (!opt.text.isEmpty()) opt.features |= QStyleOptionViewItem::HasDisplay;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
}

} // namespace ZelmorUI
