#pragma once

#include "platform/ui/DateRange.h"

#include <QPointer>
#include <QWidget>

class QCalendarWidget;
class QPushButton;
class QToolButton;

namespace platform::ui {

class DateRangePickerView;
class Popover;
class ViewController;

class DateRangePickerViewDelegate {
public:
    virtual ~DateRangePickerViewDelegate() = default;
    // The expanded picker (shortcuts and calendars) has closed.
    virtual void dateRangePickerViewDidCloseExpandedPicker(DateRangePickerView&) {}
};

// The toolbar's date-range control: arrows that step the range back and forth
// around a button that shows it and opens the expanded picker with the shortcuts
// and two calendars for a custom span. Sends actionTriggered() on every change of
// the range, whether the user or code made it.
class DateRangePickerView : public QWidget {
    Q_OBJECT

public:
    // automatic: the three parts joined; separated: apart, each its own button.
    enum class SegmentStyle { automatic, separated };

    explicit DateRangePickerView(QWidget* parent = nullptr);
    ~DateRangePickerView() override;

    DateRange dateRange() const { return m_dateRange; }
    // The range takes the picker's hour shift.
    void setDateRange(const DateRange& range);

    // The hour at which days begin. Changing it carries the range over to the new
    // shift without an action: the range's days stay the same.
    int hourShift() const { return m_hourShift; }
    void setHourShift(int hourShift);

    SegmentStyle segmentStyle() const { return m_segmentStyle; }
    void setSegmentStyle(SegmentStyle style);

    // A QLocale date format the button shows the range with.
    QString dateFormat() const { return m_dateFormat; }
    void setDateFormat(const QString& format);

    DateRangePickerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(DateRangePickerViewDelegate* delegate) { m_delegate = delegate; }

    // The range moved by steps (see DateRange::movedBy), as the arrows do.
    void moveBy(int steps);

    void displayExpandedDatePicker();
    void closeExpandedDatePicker();
    bool isExpandedDatePickerShown() const;
    // The shown expanded picker's content (shortcut buttons named by their text, the
    // calendars named "startCalendar" and "endCalendar"), or null.
    QWidget* expandedDatePicker() const;

    // The shortcuts the expanded picker offers, in order, with the current shift.
    QList<DateRange> shortcuts() const;

    QToolButton* previousButton() const { return m_previousButton; }
    QToolButton* nextButton() const { return m_nextButton; }
    QPushButton* dateButton() const { return m_dateButton; }

Q_SIGNALS:
    void actionTriggered();

protected:
    // The popover the expanded picker shows in, a transient one; a subclass may
    // give it other behaviour (animation). Owned by the picker from then on.
    virtual Popover* makePopover();

private:
    QWidget* makeExpandedDatePickerContent();
    void expandedDatePickerDidClose();
    void updateButton();
    void applyCustomSpan();

    DateRange m_dateRange;
    int m_hourShift = 0;
    SegmentStyle m_segmentStyle = SegmentStyle::automatic;
    QString m_dateFormat = QStringLiteral("ddd dd MMM yyyy");
    DateRangePickerViewDelegate* m_delegate = nullptr;
    QToolButton* m_previousButton = nullptr;
    QToolButton* m_nextButton = nullptr;
    QPushButton* m_dateButton = nullptr;
    QPointer<Popover> m_popover;
    QPointer<ViewController> m_popoverContent;
    QPointer<QCalendarWidget> m_startCalendar;
    QPointer<QCalendarWidget> m_endCalendar;
};

} // namespace platform::ui
