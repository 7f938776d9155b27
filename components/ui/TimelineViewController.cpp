#include "components/ui/TimelineViewController.h"

#include "components/ui/TimelineContainer.h"
#include "components/ui/TimelineView.h"

#include "platform/ui/Application.h"

#include <QVBoxLayout>

namespace ZelmorUI {

using ZelmorDatabase::DateRangeHolder;

TimelineViewController::TimelineViewController(QObject* parent) : QObject(parent)
{
    m_view = new QWidget;
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_advertisement = new QWidget(m_view);
    m_advertisement->setFixedHeight(0);
    m_timelineView = new TimelineView(this, m_view);
    layout->addWidget(m_advertisement);
    layout->addWidget(m_timelineView, 1);
}

TimelineViewController::~TimelineViewController()
{
    m_disposeBag.dispose();
    // The view may sit in a window that outlives us; its widgets call back into us.
    delete m_view;
}

void TimelineViewController::setIntegrationsAdvertisementViewHeight(int height)
{
    m_advertisement->setFixedHeight(std::max(0, height));
}

void TimelineViewController::prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                                     TimelineDataSource* dataSource,
                                     const platform::rx::Driver<DateRangeHolder>& dateRange)
{
    m_db = std::move(db);
    m_dataSource = dataSource;
    m_disposeBag.insert(dateRange.drive(
        [this](const DateRangeHolder& range) { m_timelineView->setRepresentedRange(range); }));
    if (m_dataSource)
        m_disposeBag.insert(m_dataSource->completeTimeline().asObservable().subscribe(
            [this](const std::optional<TimelineDataSource::CompleteTimeline>& complete) {
                apply(complete);
            }));
}

void TimelineViewController::apply(const std::optional<TimelineDataSource::CompleteTimeline>& complete)
{
    // A light value or one for the other orientation is not drawn: the content view
    // hides the timeline until the right one arrives.
    if (!complete || complete->isLight || complete->orientation != orientation()) {
        if (!complete) m_timelineView->setTimelines({});
        return;
    }
    m_timelineView->setRepresentedRange(complete->dateRange);
    m_timelineView->setTimelines(complete->timelines);
    std::vector<TimelineDataSource::DimensionConfiguration> dimensions;
    for (const auto& timeline : complete->timelines)
        dimensions.push_back(timeline.dimensions);
    if (dimensions != m_dimensions) {
        m_dimensions = dimensions;
        if (m_delegate) m_delegate->timelineDimensionsDidChange();
    }
    if (m_lastVisible) {
        m_timelineView->timelineContainer()->scrollTo(*m_lastVisible);
        m_lastVisible.reset();
    } else {
        m_timelineView->hasBecomeVisible();
    }
}

Orientation TimelineViewController::orientation() const
{
    return m_timelineView->orientation();
}

void TimelineViewController::setOrientation(Orientation orientation)
{
    if (orientation == m_timelineView->orientation()) return;
    m_timelineView->setOrientation(orientation);
    m_dimensions.clear();
    // What was built for the other orientation waits for its rebuild.
    m_timelineView->setTimelines({});
    if (m_dataSource) apply(m_dataSource->completeTimeline().value());
}

void TimelineViewController::setTimelineHoverEnabled(bool enabled)
{
    m_hoverEnabled = enabled;
    m_timelineView->timelineContainer()->setMouseTracking(enabled);
}

void TimelineViewController::setNewTaskActivityEditorRange(const std::optional<DateRangeHolder>& range)
{
    m_timelineView->setSelectionRange(range);
}

void TimelineViewController::didClickElement(const TimelineElement& element)
{
    m_timelineView->setSelectionRange(element.span);
    m_singleEventSelection.onNext(element.span);
}

void TimelineViewController::didDrag(const DateRangeHolder& range)
{
    m_timelineView->setSelectionRange(range);
    m_continuousSelection.onNext(range);
}

void TimelineViewController::didPickDate(double date)
{
    if (m_delegate) m_delegate->timelineDidPickDate(date);
}

void TimelineViewController::clearSelection()
{
    m_timelineView->setSelectionRange(std::nullopt);
    m_singleEventSelection.onNext(std::nullopt);
}

void TimelineViewController::addTaskActivityForSelection(QObject* sender)
{
    if (!m_timelineView->selectionRange()) return;
    static const QString action = QStringLiteral("addTaskActivity:");
    for (platform::ui::Responder* responder = nextResponder(); responder;
         responder = responder->nextResponder())
        if (responder->respondsTo(action) && responder->perform(action, sender)) return;
    if (auto* application = platform::ui::Application::shared())
        application->sendAction(action, nullptr, sender);
}

} // namespace ZelmorUI

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_TimelineViewController.cpp"
