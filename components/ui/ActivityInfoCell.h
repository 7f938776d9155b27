#pragma once

#include <QIcon>
#include <QMetaType>
#include <QStyledItemDelegate>
#include <QVariant>

#include <optional>

namespace ZelmorUI {

// Draws what one row of an activity list is: the first detail (an icon, a colour
// dot or a text), the title, the second detail as secondary text after it and,
// when given, the duration at the right edge. Titles come from other
// applications, so everything is drawn as plain text, cut with the elide mode.
class ActivityInfoCell : public QStyledItemDelegate {
    Q_OBJECT

public:
    struct Content {
        // QIcon, QColor or QString; anything else is not drawn.
        QVariant firstDetail;
        // A QString drawn as secondary text.
        QVariant secondDetail;
        QString title;
        std::optional<double> duration;
        Qt::TextElideMode elideMode = Qt::ElideMiddle;
    };
    static constexpr int contentRole = Qt::UserRole + 0x5a03;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The text a reader (and a screen reader) gets for the content.
    static QString plainText(const Content& content);
    // A tool tip showing the text as it is: tool tips take markup for rich text,
    // and a window title may look like markup.
    static QString toolTip(const QString& plainText);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace ZelmorUI

Q_DECLARE_METATYPE(ZelmorUI::ActivityInfoCell::Content)
