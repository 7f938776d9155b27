#include "platform/ui/DateRangePickerView.h"

#include "platform/ui/Popover.h"
#include "platform/ui/ViewController.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform::ui {

namespace {

QString localized(const char* text, const char* comment)
{
    return QCoreApplication::translate("DateRangePickerView", text, comment);
}

} // namespace

DateRangePickerView::DateRangePickerView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_previousButton = new QToolButton(this);
    m_previousButton->setArrowType(Qt::LeftArrow);
    m_previousButton->setToolTip(
        localized("Previous", "Tooltip of the button that shows the previous date range."));
    m_dateButton = new QPushButton(this);
    m_nextButton = new QToolButton(this);
    m_nextButton->setArrowType(Qt::RightArrow);
    m_nextButton->setToolTip(localized("Next", "Tooltip of the button that shows the next date range."));
    layout->addWidget(m_previousButton);
    layout->addWidget(m_dateButton, 1);
    layout->addWidget(m_nextButton);
    connect(m_previousButton, &QToolButton::clicked, this, [this] { moveBy(-1); });
    connect(m_nextButton, &QToolButton::clicked, this, [this] { moveBy(1); });
    connect(m_dateButton, &QPushButton::clicked, this, [this] {
        if (isExpandedDatePickerShown())
            closeExpandedDatePicker();
        else
            displayExpandedDatePicker();
    });
    setSegmentStyle(m_segmentStyle);
    updateButton();
}

DateRangePickerView::~DateRangePickerView()
{
    // No close notice to a delegate that may be going away with us.
    m_delegate = nullptr;
    delete m_popover;
    delete m_popoverContent;
}

void DateRangePickerView::setDateRange(const DateRange& range)
{
    m_dateRange = range.withHourShift(m_hourShift);
    updateButton();
    Q_EMIT actionTriggered();
}

void DateRangePickerView::setHourShift(int hourShift)
{
    m_hourShift = std::clamp(hourShift, 0, 23);
    m_dateRange = m_dateRange.withHourShift(m_hourShift);
    updateButton();
}

void DateRangePickerView::setSegmentStyle(SegmentStyle style)
{
    m_segmentStyle = style;
    const bool separated = style == SegmentStyle::separated;
    layout()->setSpacing(separated ? 6 : 0);
    m_previousButton->setAutoRaise(!separated);
    m_nextButton->setAutoRaise(!separated);
}

void DateRangePickerView::setDateFormat(const QString& format)
{
    m_dateFormat = format;
    updateButton();
}

void DateRangePickerView::moveBy(int steps)
{
    setDateRange(m_dateRange.movedBy(steps));
}

QList<DateRange> DateRangePickerView::shortcuts() const
{
    using Unit = DateRange::Unit;
    return {DateRange::relative(0, Unit::day, m_hourShift),
            DateRange::relative(-1, Unit::day, m_hourShift),
            DateRange::relative(0, Unit::week, m_hourShift),
            DateRange::relative(-1, Unit::week, m_hourShift),
            DateRange::relative(0, Unit::month, m_hourShift),
            DateRange::relative(-1, Unit::month, m_hourShift),
            DateRange::relative(0, Unit::year, m_hourShift),
            DateRange::relative(-1, Unit::year, m_hourShift),
            DateRange::pastNDays(7, m_hourShift),
            DateRange::pastNDays(30, m_hourShift)};
}

Popover* DateRangePickerView::makePopover()
{
    auto* popover = new Popover(this);
    popover->setBehavior(Popover::Behavior::transient);
    return popover;
}

void DateRangePickerView::displayExpandedDatePicker()
{
    if (isExpandedDatePickerShown()) return;
    delete m_popover;
    delete m_popoverContent;
    m_popoverContent = new ViewController(this);
    m_popoverContent->setView(makeExpandedDatePickerContent());
    m_popover = makePopover();
    m_popover->setContentViewController(m_popoverContent);
    connect(m_popover, &Popover::didClose, this, &DateRangePickerView::expandedDatePickerDidClose);
    m_popover->show(rect(), this, PopoverEdge::bottom);
}

QWidget* DateRangePickerView::makeExpandedDatePickerContent()
{
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    auto* shortcutColumn = new QVBoxLayout;
    for (const DateRange& shortcut : shortcuts()) {
        auto* button = new QPushButton(shortcut.localizedDescription(), content);
        button->setObjectName(button->text());
        button->setFlat(true);
        button->setCheckable(true);
        button->setChecked(shortcut == m_dateRange);
        connect(button, &QPushButton::clicked, this, [this, shortcut] {
            setDateRange(shortcut);
            closeExpandedDatePicker();
        });
        shortcutColumn->addWidget(button);
    }
    shortcutColumn->addStretch();
    layout->addLayout(shortcutColumn);

    auto* calendars = new QGridLayout;
    calendars->addWidget(
        new QLabel(localized("From", "Label above the calendar of a custom range's first day."), content), 0,
        0);
    calendars->addWidget(
        new QLabel(localized("To", "Label above the calendar of a custom range's last day."), content), 0, 1);
    m_startCalendar = new QCalendarWidget(content);
    m_startCalendar->setObjectName(QStringLiteral("startCalendar"));
    m_endCalendar = new QCalendarWidget(content);
    m_endCalendar->setObjectName(QStringLiteral("endCalendar"));
    for (QCalendarWidget* calendar : {m_startCalendar.data(), m_endCalendar.data()}) {
        calendar->setFirstDayOfWeek(DateRangeCalendar::current().locale().firstDayOfWeek());
        calendar->setDateRange(QDate(DateRange::kMinimumYear, 1, 1), QDate(DateRange::kMaximumYear, 12, 31));
        calendar->setGridVisible(false);
    }
    m_startCalendar->setSelectedDate(m_dateRange.firstDay());
    m_endCalendar->setSelectedDate(m_dateRange.lastDay());
    calendars->addWidget(m_startCalendar, 1, 0);
    calendars->addWidget(m_endCalendar, 1, 1);
    layout->addLayout(calendars);
    // A click in either calendar is the custom span at once; a first day after the
    // last moves the other end along.
    connect(m_startCalendar, &QCalendarWidget::clicked, this, [this](const QDate& day) {
        if (day > m_endCalendar->selectedDate()) m_endCalendar->setSelectedDate(day);
        applyCustomSpan();
    });
    connect(m_endCalendar, &QCalendarWidget::clicked, this, [this](const QDate& day) {
        if (day < m_startCalendar->selectedDate()) m_startCalendar->setSelectedDate(day);
        applyCustomSpan();
    });
    return content;
}

void DateRangePickerView::applyCustomSpan()
{
    const DateRange range =
        DateRange::custom(m_startCalendar->selectedDate(), m_endCalendar->selectedDate(), m_hourShift);
    if (range != m_dateRange) setDateRange(range);
}

void DateRangePickerView::closeExpandedDatePicker()
{
    if (m_popover) m_popover->close();
}

bool DateRangePickerView::isExpandedDatePickerShown() const
{
    return m_popover && m_popover->isShown();
}

QWidget* DateRangePickerView::expandedDatePicker() const
{
    return isExpandedDatePickerShown() && m_popoverContent ? m_popoverContent->view() : nullptr;
}

void DateRangePickerView::expandedDatePickerDidClose()
{
    if (m_delegate) m_delegate->dateRangePickerViewDidCloseExpandedPicker(*this);
}

void DateRangePickerView::updateButton()
{
    m_dateButton->setText(m_dateRange.formatted(m_dateFormat));
    m_dateButton->setToolTip(m_dateRange.localizedDescription());
}

} // namespace platform::ui

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_DateRangePickerView.cpp"
