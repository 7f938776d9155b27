#pragma once

#include <QStyledItemDelegate>

#include <functional>
#include <optional>

namespace ZelmorUI {

class GroupingListElement;

// Draws one sidebar row: the element's colour (or nothing for virtual rows), its
// title as plain text, headers as small group titles; then lets the row's
// accessory (badge or plus) paint itself. Titles are edited in a line edit where
// the row allows it.
class GroupingCell : public QStyledItemDelegate {
    Q_OBJECT

public:
    static QString identifier() { return QStringLiteral("GroupingCell"); }

    struct Row {
        const GroupingListElement* element = nullptr;
        bool isHeader = false;
        // Leading offset of the image (the colour mark).
        int imageViewLeading = 0;
        // Where the text may go: the cell's frame narrowed by the accessory.
        QRect textFrame;
        bool editable = false;
    };
    using RowLookup = std::function<std::optional<Row>(const QModelIndex&)>;
    using AccessoryPainter = std::function<void(QPainter&, const QStyleOptionViewItem&, const QModelIndex&)>;

    explicit GroupingCell(RowLookup rows, AccessoryPainter accessory, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    void setRowHeight(int height) { m_rowHeight = height; }

    static constexpr int imageSize = 10;

private:
    RowLookup m_rows;
    AccessoryPainter m_accessory;
    int m_rowHeight = 0;
};

} // namespace ZelmorUI
