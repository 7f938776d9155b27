#include "components/ui/ActivityInfoCell.h"

#include "components/ui/Appearance.h"
#include "components/ui/DurationCell.h"

#include <QApplication>
#include <QPainter>

namespace ZelmorUI {

namespace {

constexpr int spacing = 6;

QString secondText(const ActivityInfoCell::Content& content)
{
    return content.secondDetail.typeId() == QMetaType::QString ? content.secondDetail.toString() : QString();
}

QString firstText(const ActivityInfoCell::Content& content)
{
    return content.firstDetail.typeId() == QMetaType::QString ? content.firstDetail.toString() : QString();
}

bool hasFirstImage(const ActivityInfoCell::Content& content)
{
    return content.firstDetail.typeId() == QMetaType::QIcon ||
           content.firstDetail.typeId() == QMetaType::QColor;
}

} // namespace

QString ActivityInfoCell::plainText(const Content& content)
{
    QStringList parts;
    for (const QString& part : {firstText(content), content.title, secondText(content)})
        if (!part.isEmpty()) parts.append(part);
    return parts.join(QStringLiteral(" \u2014 "));
}

QString ActivityInfoCell::toolTip(const QString& plainText)
{
    if (plainText.isEmpty()) return {};
    return QStringLiteral("<qt>") + plainText.toHtmlEscaped() + QStringLiteral("</qt>");
}

void ActivityInfoCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const QVariant value = index.data(contentRole);
    if (!value.canConvert<Content>()) return;
    const Content content = value.value<Content>();

    const bool selected = opt.state & QStyle::State_Selected;
    const QColor textColor = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor secondaryColor = selected ? textColor : Appearance::colors().brightLabel;
    QRect rect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    painter->save();
    painter->setFont(opt.font);
    const QFontMetrics metrics(opt.font);

    if (content.duration) {
        const QString duration = DurationCell::text(*content.duration);
        const int width = metrics.horizontalAdvance(duration);
        painter->setPen(textColor);
        painter->drawText(rect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, duration);
        rect.setRight(rect.right() - width - spacing);
    }
    if (hasFirstImage(content)) {
        const int side =
            qMin(rect.height(), opt.decorationSize.height() > 0 ? opt.decorationSize.height() : 16);
        const QRect image(rect.left(), rect.top() + (rect.height() - side) / 2, side, side);
        if (content.firstDetail.typeId() == QMetaType::QIcon) {
            content.firstDetail.value<QIcon>().paint(painter, image);
        } else {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(content.firstDetail.value<QColor>());
            painter->drawEllipse(image.adjusted(side / 4, side / 4, -side / 4, -side / 4));
        }
        rect.setLeft(image.right() + 1 + spacing);
    }
    // The title first; the second detail takes what is left.
    QString title = content.title;
    if (const QString first = firstText(content); !first.isEmpty())
        title = title.isEmpty() ? first : first + QStringLiteral(" \u2014 ") + title;
    const QString titleShown = metrics.elidedText(title, content.elideMode, qMax(0, rect.width()));
    painter->setPen(textColor);
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, titleShown);
    const QString second = secondText(content);
    const int used = metrics.horizontalAdvance(titleShown) + (titleShown.isEmpty() ? 0 : spacing);
    if (!second.isEmpty() && used < rect.width()) {
        const QRect rest = rect.adjusted(used, 0, 0, 0);
        painter->setPen(secondaryColor);
        painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          metrics.elidedText(second, content.elideMode, rest.width()));
    }
    painter->restore();
}

QSize ActivityInfoCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QVariant value = index.data(contentRole);
    const Content content = value.canConvert<Content>() ? value.value<Content>() : Content();
    opt.text = plainText(content);
    if (content.duration) opt.text += QStringLiteral("  ") + DurationCell::text(*content.duration);
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    // The style measures only text it is told is there.
    if (!opt.text.isEmpty()) opt.features |= QStyleOptionViewItem::HasDisplay;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
    if (hasFirstImage(content)) size.rwidth() += 16 + spacing;
    return size;
}

} // namespace ZelmorUI
