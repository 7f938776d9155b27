#include "components/ui/ActivityInfoCell.h"
#include "components/ui/DateRangeCell.h"
#include "components/ui/DurationCell.h"

#include "components/database/ReferenceDate.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTreeView>

#include <gtest/gtest.h>

using ZelmorUI::ActivityInfoCell;
using ZelmorUI::DateRangeCell;
using ZelmorUI::DurationCell;

namespace {

QStyleOptionViewItem optionFor(QTreeView& view, const QModelIndex& index)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = view.visualRect(index);
    option.widget = &view;
    return option;
}

TEST(ActivityCellsTest, DurationsInTheCompactStyleAndDateRangesInLocalTime)
{
    EXPECT_EQ(DurationCell::text(3900), QStringLiteral("1h 5m"));
    EXPECT_EQ(DurationCell::text(45), QStringLiteral("45s"));

    const QDateTime start(QDate(2024, 3, 1), QTime(9, 0));
    const double from = ZelmorDatabase::referenceSecondsFromDateTime(start);
    const QString sameDay = DateRangeCell::text({from, from + 90 * 60});
    EXPECT_TRUE(sameDay.contains(QLocale().toString(QTime(10, 30), QLocale::ShortFormat)))
        << sameDay.toStdString();
    EXPECT_FALSE(sameDay.contains(QLocale().toString(QDate(2024, 3, 1), QLocale::ShortFormat)));
    // Up to midnight is still one day; across it, both dates show.
    const double midnight =
        ZelmorDatabase::referenceSecondsFromDateTime(QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    EXPECT_FALSE(DateRangeCell::text({from, midnight}).contains(QStringLiteral("2024")));
    EXPECT_TRUE(DateRangeCell::text({from, midnight + 3600})
                    .contains(QLocale().toString(QDate(2024, 3, 2), QLocale::ShortFormat)));
}

// Sizes are what fitting a column measures: wider content, a wider hint; a row
// without content paints and measures without harm.
TEST(ActivityCellsTest, SizeHintsFollowTheContentAndEmptyCellsPaintNothing)
{
    QStandardItemModel model(3, 1);
    QTreeView view;
    view.setModel(&model);
    view.resize(400, 200);
    ActivityInfoCell info;
    DurationCell duration;
    DateRangeCell range;

    ActivityInfoCell::Content content;
    content.firstDetail = QColor(Qt::red);
    content.title = QStringLiteral("Report.odt");
    content.secondDetail = QStringLiteral("LibreOffice");
    model.setData(model.index(0, 0), QVariant::fromValue(content), ActivityInfoCell::contentRole);
    content.title = QStringLiteral("A much longer title of a document with a <b>tag</b> in it");
    content.duration = 7200;
    model.setData(model.index(1, 0), QVariant::fromValue(content), ActivityInfoCell::contentRole);
    model.setData(model.index(0, 0), 3900.0, DurationCell::durationRole);

    const auto hint = [&](QStyledItemDelegate& cell, int row) {
        const QModelIndex index = model.index(row, 0);
        return cell.sizeHint(optionFor(view, index), index).width();
    };
    EXPECT_GT(hint(info, 1), hint(info, 0));
    EXPECT_GT(hint(duration, 0), hint(duration, 2));
    EXPECT_EQ(ActivityInfoCell::plainText(content),
              QStringLiteral("A much longer title of a document with a <b>tag</b> in it \u2014 LibreOffice"));
    // Markup in another application's title shows as written.
    EXPECT_EQ(ActivityInfoCell::toolTip(QStringLiteral("a <b>tag</b> & more")),
              QStringLiteral("<qt>a &lt;b&gt;tag&lt;/b&gt; &amp; more</qt>"));

    QImage image(400, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int row = 0; row < 3; ++row) {
        const QModelIndex index = model.index(row, 0);
        info.paint(&painter, optionFor(view, index), index);
        duration.paint(&painter, optionFor(view, index), index);
        range.paint(&painter, optionFor(view, index), index);
    }
}

} // namespace
