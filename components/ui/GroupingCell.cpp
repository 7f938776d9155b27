#include "components/ui/GroupingCell.h"

#include "components/ui/GroupingListElement.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>

namespace ZelmorUI {

GroupingCell::GroupingCell(RowLookup rows, AccessoryPainter accessory, QObject* parent)
    : QStyledItemDelegate(parent), m_rows(std::move(rows)), m_accessory(std::move(accessory))
{
}

void GroupingCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    const std::optional<Row> row = m_rows ? m_rows(index) : std::nullopt;
    if (!row || !row->element) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QRect frame = row->textFrame.isValid() ? row->textFrame.intersected(option.rect) : option.rect;
    int x = frame.left() + row->imageViewLeading + 4;
    painter->save();
    const QColor color = row->element->color();
    if (!row->isHeader && color.isValid()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        painter->drawEllipse(QRect(x, frame.center().y() - imageSize / 2, imageSize, imageSize));
    }
    if (!row->isHeader) x += imageSize + 6;

    QFont font = option.font;
    QColor textColor = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    if (row->isHeader) {
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * 0.85 : 8);
        textColor = option.palette.color(QPalette::PlaceholderText);
    } else if (row->element->isArchived()) {
        textColor = option.palette.color(QPalette::PlaceholderText);
    }
    painter->setFont(font);
    painter->setPen(textColor);
    const QRect textRect(x, frame.top(), std::max(0, frame.right() - x - 2), frame.height());
    // Titles come from the user and from teams: drawn as plain, elided text.
    const QString text =
        QFontMetrics(font).elidedText(row->element->title(), Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    painter->restore();

    if (m_accessory) m_accessory(*painter, option, index);
}

QSize GroupingCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The model knows each row's height; asking for the row's frame here would
    // ask for this size again.
    // The single column stretches, so only the height counts: no text measuring.
    const QSize hinted = index.data(Qt::SizeHintRole).toSize();
    if (hinted.height() > 0) return QSize(0, hinted.height());
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (m_rowHeight > 0) size.setHeight(m_rowHeight);
    return size;
}

QWidget* GroupingCell::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const std::optional<Row> row = m_rows ? m_rows(index) : std::nullopt;
    if (!row || !row->editable) return nullptr;
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setGeometry(option.rect);
    return editor;
}

void GroupingCell::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const std::optional<Row> row = m_rows ? m_rows(index) : std::nullopt;
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && row && row->element)
        line->setText(row->element->title());
}

void GroupingCell::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor)) model->setData(index, line->text(), Qt::EditRole);
}

} // namespace ZelmorUI
