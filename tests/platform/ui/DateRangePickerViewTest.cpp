#include "platform/ui/DateRangePickerView.h"

#include "platform/foundation/TestClock.h"

#include <gtest/gtest.h>

#include "platform/ui/Popover.h"
#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using platform::ScopedCurrentClock;
using platform::TestClock;
using platform::ui::DateRange;
using platform::ui::DateRangeCalendar;
using platform::ui::DateRangePickerView;
using platform::ui::DateRangePickerViewDelegate;
using platform::ui::ScopedDateRangeCalendar;
using Unit = DateRange::Unit;

namespace {

struct CloseCounter : DateRangePickerViewDelegate {
    int closed = 0;
    void dateRangePickerViewDidCloseExpandedPicker(DateRangePickerView&) override { ++closed; }
};

class DateRangePickerViewTest : public testing::Test {
protected:
    ScopedDateRangeCalendar calendar{
        DateRangeCalendar(QTimeZone("Europe/Berlin"), QLocale(QStringLiteral("en_GB")))};
    TestClock clock{QDateTime(QDate(2026, 3, 11), QTime(10, 0), QTimeZone("Europe/Berlin")).toUTC()};
    ScopedCurrentClock currentClock{&clock};
    DateRangePickerView picker;
    CloseCounter delegate;
    QList<DateRange> actions;

    void SetUp() override
    {
        picker.setDelegate(&delegate);
        QObject::connect(&picker, &DateRangePickerView::actionTriggered,
                         [this] { actions << picker.dateRange(); });
        picker.show();
    }

    QPushButton* shortcutButton(const QString& title) const
    {
        return picker.expandedDatePicker() ? picker.expandedDatePicker()->findChild<QPushButton*>(title)
                                           : nullptr;
    }
};

TEST_F(DateRangePickerViewTest, EveryChangeByCodeOrUserSendsTheAction)
{
    picker.setDateRange(DateRange::relative(0, Unit::day, 0));
    QTest::mouseClick(picker.previousButton(), Qt::LeftButton);
    QTest::mouseClick(picker.nextButton(), Qt::LeftButton);
    QTest::mouseClick(picker.nextButton(), Qt::LeftButton);
    EXPECT_EQ(actions,
              (QList<DateRange>{DateRange::relative(0, Unit::day, 0), DateRange::relative(-1, Unit::day, 0),
                                DateRange::relative(0, Unit::day, 0), DateRange::relative(1, Unit::day, 0)}));
    EXPECT_EQ(picker.dateButton()->text(),
              QLocale(QStringLiteral("en_GB")).toString(QDate(2026, 3, 12), "ddd dd MMM yyyy"));
    EXPECT_EQ(picker.dateButton()->toolTip(), "Tomorrow");
}

TEST_F(DateRangePickerViewTest, TheHourShiftCarriesTheRangeOverWithoutAnAction)
{
    picker.setHourShift(4);
    picker.setDateRange(DateRange::relative(0, Unit::week, 0));
    EXPECT_EQ(picker.dateRange(), DateRange::relative(0, Unit::week, 4));
    actions.clear();
    picker.setHourShift(6);
    EXPECT_EQ(picker.dateRange(), DateRange::relative(0, Unit::week, 6));
    EXPECT_TRUE(actions.isEmpty());
    EXPECT_EQ(picker.shortcuts().first(), DateRange::relative(0, Unit::day, 6));
}

TEST_F(DateRangePickerViewTest, AShortcutInTheExpandedPickerSetsTheRangeAndCloses)
{
    picker.setDateRange(DateRange::relative(0, Unit::day, 0));
    QTest::mouseClick(picker.dateButton(), Qt::LeftButton);
    ASSERT_TRUE(picker.isExpandedDatePickerShown());
    // The current range is marked among the shortcuts.
    ASSERT_TRUE(shortcutButton("Today"));
    EXPECT_TRUE(shortcutButton("Today")->isChecked());
    EXPECT_FALSE(shortcutButton("Past 7 Days")->isChecked());
    QTest::mouseClick(shortcutButton("Past 7 Days"), Qt::LeftButton);
    EXPECT_EQ(picker.dateRange(), DateRange::pastNDays(7, 0));
    EXPECT_EQ(actions.last(), DateRange::pastNDays(7, 0));
    EXPECT_FALSE(picker.isExpandedDatePickerShown());
    EXPECT_EQ(delegate.closed, 1);
}

TEST_F(DateRangePickerViewTest, TheCalendarsPickACustomSpan)
{
    picker.displayExpandedDatePicker();
    auto* start = picker.expandedDatePicker()->findChild<QCalendarWidget*>("startCalendar");
    auto* end = picker.expandedDatePicker()->findChild<QCalendarWidget*>("endCalendar");
    ASSERT_TRUE(start && end);
    start->setSelectedDate(QDate(2026, 3, 2));
    Q_EMIT start->clicked(QDate(2026, 3, 2));
    EXPECT_EQ(picker.dateRange(), DateRange::custom(QDate(2026, 3, 2), QDate(2026, 3, 11), 0));
    end->setSelectedDate(QDate(2026, 3, 4));
    Q_EMIT end->clicked(QDate(2026, 3, 4));
    EXPECT_EQ(picker.dateRange(), DateRange::custom(QDate(2026, 3, 2), QDate(2026, 3, 4), 0));
    // A first day after the last one takes the last one along: never an inverted span.
    start->setSelectedDate(QDate(2026, 3, 9));
    Q_EMIT start->clicked(QDate(2026, 3, 9));
    EXPECT_EQ(picker.dateRange(), DateRange::custom(QDate(2026, 3, 9), QDate(2026, 3, 9), 0));
    EXPECT_EQ(actions.size(), 3);
    // The picker stays open for the other end; closing it tells the delegate once.
    EXPECT_TRUE(picker.isExpandedDatePickerShown());
    picker.closeExpandedDatePicker();
    EXPECT_EQ(delegate.closed, 1);
}

class CountingPicker : public DateRangePickerView {
public:
    int made = 0;

protected:
    platform::ui::Popover* makePopover() override
    {
        ++made;
        platform::ui::Popover* popover = DateRangePickerView::makePopover();
        popover->setAnimates(false);
        return popover;
    }
};

TEST(DateRangePickerViewPopover, ASubclassMakesThePopover)
{
    CountingPicker picker;
    picker.show();
    picker.displayExpandedDatePicker();
    picker.displayExpandedDatePicker();
    EXPECT_EQ(picker.made, 1);
    picker.closeExpandedDatePicker();
    picker.displayExpandedDatePicker();
    EXPECT_EQ(picker.made, 2);
    EXPECT_TRUE(picker.isExpandedDatePickerShown());
}

} // namespace
