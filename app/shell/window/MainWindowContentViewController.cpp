#include "app/shell/window/MainWindowContentViewController.h"

#include "app/lists/GroupingListViewController.h"
#include "app/shell/DashboardViewController.h"
#include "app/shell/MainWindowController.h"
#include "app/shell/MainWindowDateRange.h"
#include "app/shell/MainWindowLayout.h"
#include "app/shell/PinToSuperview.h"
#include "app/shell/TopLayoutGuideAlignedView.h"

#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"
#include "components/database/StoreRelays.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/ActivityListViewModel.h"
#include "components/ui/ActivityMerger.h"
#include "components/ui/Appearance.h"
#include "components/ui/AppleCalendarEventSource.h"
#include "components/ui/CombinedGroupingListViewModel.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/IntegrationEventViewModel.h"
#include "components/ui/MainWindowBackgroundView.h"
#include "components/ui/ReapplyRulesBehavior.h"
#include "components/ui/SolidBackgroundView.h"
#include "components/ui/TimelineContainer.h"
#include "components/ui/TimelineDataSource.h"
#include "components/ui/TimelineView.h"
#include "components/ui/UnfilteredActivityListViewModel.h"

#include "platform/ui/DateRangeCalendar.h"
#include "platform/ui/Toolbar.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QTranslator>

#include <chrono>
#include <cmath>

using ZelmorDatabase::DateRangeHolder;
using ZelmorUI::TimelineDataSource;
using ZelmorUI::TimelineEventAligner;
using ZelmorUI::TimelineView;
using ZelmorUI::TimelineViewController;
using Prefs = ZelmorLegacy::MainAppPreferences;

namespace {

QString minFractionKey()
{
    return QStringLiteral("MainWindowContentViewController_recommendedMinTimelineWidthFraction");
}
QString maxFractionKey()
{
    return QStringLiteral("MainWindowContentViewController_recommendedMaxTimelineWidthFraction");
}
QString alwaysEnableTimelineHoverKey()
{
    return QStringLiteral("MainWindowContentViewController_alwaysEnableTimelineHover");
}

constexpr double kDefaultMinFraction = 1.0 / (ZelmorUI::Appearance::goldenRatio + 1.0);
constexpr double kDefaultMaxFraction = 0.5;

std::function<QString()>& languageProvider()
{
    static std::function<QString()> provider;
    return provider;
}

// The application installs its translators as its own children; their language
// is the one it loaded. Without one the texts are the source texts, in English.
QString loadedTranslationLanguage()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        for (const QTranslator* translator : app->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly))
            if (!translator->isEmpty() && !translator->language().isEmpty())
                return QLocale(translator->language()).name().section(QLatin1Char('_'), 0, 0);
    }
    return QStringLiteral("en");
}

// Calendar days from the range's start to its end in the current calendar, with
// days beginning at the start's hour (the window's ranges begin at the hour shift).
std::optional<int> calendarDayCount(const DateRangeHolder& range)
{
    const platform::ui::DateRangeCalendar& calendar = platform::ui::DateRangeCalendar::current();
    const auto toDateTime = [&calendar](double reference) {
        return QDateTime::fromMSecsSinceEpoch(
            qint64(std::llround((reference + ZelmorDatabase::kReferenceDateUnixSeconds) * 1000.0)),
            calendar.timeZone());
    };
    const QDateTime start = toDateTime(range.startDate);
    const QDateTime end = toDateTime(range.endDate);
    if (!start.isValid() || !end.isValid() || end < start) return std::nullopt;
    return calendar.dayCount(start, end, start.time().hour());
}

bool storeUsesSampleData()
{
    try {
        const std::shared_ptr<ZelmorUI::DatabaseWrapper> wrapper =
            ZelmorUI::DatabaseWrapper::sharedInstance();
        return wrapper && wrapper->usingSampleData();
    } catch (const std::exception& error) {
        qWarning("MainWindowContentViewController: cannot tell whether the store holds sample data: %s",
                 error.what());
        return false;
    }
}

platform::rx::Driver<bool> alwaysTrue()
{
    return platform::rx::just(true).asDriverOnErrorJustReturn(true);
}

} // namespace

MainWindowContentViewController::MainWindowContentViewController(QObject* parent)
    : platform::ui::ViewController(parent), m_topLayoutGuideAlignedView(new TopLayoutGuideAlignedView),
      m_backgroundView(new ZelmorUI::MainWindowBackgroundView),
      m_activityList(std::make_unique<ZelmorUI::ActivityListViewModel>()),
      m_timelineDataSource(std::make_unique<TimelineDataSource>()),
      m_topSeparatorView(ZelmorUI::SolidBackgroundView::separator({}, 1, Qt::Horizontal)),
      m_timelineSeparatorView(ZelmorUI::SolidBackgroundView::separator({}, 1, Qt::Horizontal)),
      m_timelineOrientation(Prefs::sharedInstance().timelineOrientation()),
      m_projectListController(GroupingListViewController::fromStoryboard()),
      m_timelineViewController(std::make_unique<TimelineViewController>()),
      m_dashboardViewController(std::make_unique<DashboardViewController>()),
      m_emptyTimelineExplainerView(new ZelmorUI::EmptyTimelineExplainerView)
{
}

MainWindowContentViewController::~MainWindowContentViewController()
{
    // The centre would otherwise call a dead controller on the next full reload.
    if (m_fullStateReloadObserver.isValid())
        platform::NotificationCenter::defaultCenter().removeObserver(m_fullStateReloadObserver);
    m_disposeBag.dispose();
    // The project list subscribes to our loading flag; it goes before the flag does.
    delete m_projectListController;
    // Views that never made it into the view tree are still ours.
    for (QWidget* widget :
         {static_cast<QWidget*>(m_topLayoutGuideAlignedView.data()),
          static_cast<QWidget*>(m_backgroundView.data()), static_cast<QWidget*>(m_topSeparatorView.data()),
          static_cast<QWidget*>(m_timelineSeparatorView.data()),
          static_cast<QWidget*>(m_emptyTimelineExplainerView.data())})
        if (widget && !widget->parent()) delete widget;
}

MainWindowController* MainWindowContentViewController::mainWindowController() const
{
    return qobject_cast<MainWindowController*>(m_mainWindowController.data());
}

void MainWindowContentViewController::setMainWindowController(MainWindowController* controller)
{
    m_mainWindowController = controller;
}

void MainWindowContentViewController::setTaskActivityEditorPopover(
    std::unique_ptr<platform::ui::Popover> popover)
{
    m_taskActivityEditorPopover = std::move(popover);
}

// MARK: - View hierarchy

QWidget* MainWindowContentViewController::loadView()
{
    auto* root = new QWidget;
    root->resize(1040, 800);

    m_backgroundView->setParent(root);
    pinToSuperview(m_backgroundView,
                   PinnedEdge::Leading | PinnedEdge::Trailing | PinnedEdge::Top | PinnedEdge::Bottom);

    // Qt has no guide to hang the top on: the view fills the background and keeps
    // its first child below the toolbar itself.
    m_topLayoutGuideAlignedView->setParent(m_backgroundView);
    pinToSuperview(m_topLayoutGuideAlignedView,
                   PinnedEdge::Leading | PinnedEdge::Trailing | PinnedEdge::Top | PinnedEdge::Bottom);

    auto* outer = new QWidget(m_topLayoutGuideAlignedView);
    outer->setObjectName(QStringLiteral("outerStackView"));
    m_outerStackView = new QVBoxLayout(outer);
    m_outerStackView->setContentsMargins(0, 0, 0, 0);
    m_outerStackView->setSpacing(0);
    pinToSuperview(outer, PinnedEdge::Leading | PinnedEdge::Trailing | PinnedEdge::Top | PinnedEdge::Bottom);

    m_outerStackView->addWidget(m_topSeparatorView);
    m_outerStackView->addWidget(m_emptyTimelineExplainerView);

    auto* inner = new QWidget(outer);
    inner->setObjectName(QStringLiteral("innerStackView"));
    m_innerStackView = new QBoxLayout(QBoxLayout::TopToBottom, inner);
    m_innerStackView->setContentsMargins(0, 0, 0, 0);
    m_innerStackView->setSpacing(0);
    m_timelineSeparatorView->setParent(inner);
    m_timelineViewController->view()->setParent(inner);
    m_dashboardViewController->view()->setParent(inner);

    applyTimelineOrientation();

    m_outerStackView->addWidget(inner, 1);

    updateTimelineDimensionConstraint();

    m_fullStateReloadObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MainWindowDateRange::fullStateReloadNotification(), nullptr, std::nullopt,
        [this](const platform::Notification& notification) { updateAvailableFeatures(notification); });

    m_timelineViewController->setDelegate(this);
    m_emptyTimelineExplainerView->setDelegate(this);

    // Qt tells resizes of shown views only; the first width is the one made here.
    m_viewWidth.accept(root->width());
    root->installEventFilter(this);
    // Nothing is shown before a page is: the hint, the timeline and its separator hidden.
    updateTimelineVisibility();
    return root;
}

bool MainWindowContentViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize)
        m_viewWidth.accept(view()->width());
    return platform::ui::ViewController::eventFilter(watched, event);
}

void MainWindowContentViewController::updateAvailableFeatures(const platform::Notification&)
{
    updateTimelineDimensionConstraint();
}

ZelmorUI::TimelineView* MainWindowContentViewController::timelineViewIfAlive() const
{
    // The timeline controller's view goes with a window that destroys our tree; its
    // timeline view goes with it.
    return m_timelineViewController->view() ? m_timelineViewController->timelineView() : nullptr;
}

// MARK: - Pages

void MainWindowContentViewController::setLayout(MainWindowLayout* layout)
{
    detachLayout();
    m_layout = layout;
    attachLayout();
}

void MainWindowContentViewController::detachLayout()
{
    if (TimelineView* timelineView = timelineViewIfAlive()) timelineView->setHighlightRanges({});
    if (m_layout) {
        m_layout->setDelegate(nullptr);
        m_layout->deactivate();
    }
}

void MainWindowContentViewController::attachLayout()
{
    if (m_layout) {
        m_layout->setDelegate(this);
        m_layout->activate();
    }
    updateTimelineVisibility();
    m_layoutVariable.accept(m_layout);
}

// MARK: - What the timeline area shows

MainWindowContentViewController::TimelineDisplay MainWindowContentViewController::timelineDisplay() const
{
    if (!m_layout || !m_layout->mayShowTimeline()) return TimelineDisplay::showsNothing;
    switch (m_timelineAvailability) {
    case TimelineAvailability::available:
        return TimelineDisplay::showsTimeline;
    case TimelineAvailability::unsupportedDateRange:
        return Prefs::sharedInstance().shouldHideHintAboutMissingTimeline() ? TimelineDisplay::showsNothing
                                                                            : TimelineDisplay::showsExplainer;
    case TimelineAvailability::notInitialized:
    case TimelineAvailability::switchingOrientation:
    case TimelineAvailability::noData:
        break;
    }
    return TimelineDisplay::showsNothing;
}

std::optional<bool> MainWindowContentViewController::timelineDisplayState() const
{
    switch (timelineDisplay()) {
    case TimelineDisplay::showsTimeline:
        return false;
    case TimelineDisplay::showsExplainer:
        return true;
    case TimelineDisplay::showsNothing:
        break;
    }
    return std::nullopt;
}

void MainWindowContentViewController::setTimelineAvailability(TimelineAvailability availability)
{
    if (availability == m_timelineAvailability) return;
    m_timelineAvailability = availability;
    updateTimelineVisibility();
}

void MainWindowContentViewController::updateTimelineVisibility()
{
    QWidget* timeline = m_timelineViewController->view();
    TimelineView* timelineView = timelineViewIfAlive();
    if (!timelineView || !m_emptyTimelineExplainerView || !m_timelineSeparatorView) return;
    const bool wasHidden = timeline->isHidden();
    switch (timelineDisplay()) {
    case TimelineDisplay::showsTimeline:
        m_emptyTimelineExplainerView->hide();
        timeline->show();
        m_timelineSeparatorView->show();
        if (wasHidden && !timeline->isHidden()) timelineView->hasBecomeVisible();
        break;
    case TimelineDisplay::showsExplainer:
        m_emptyTimelineExplainerView->show();
        timeline->hide();
        m_timelineSeparatorView->hide();
        timelineView->setSelectionRange(std::nullopt);
        break;
    case TimelineDisplay::showsNothing:
        m_emptyTimelineExplainerView->hide();
        timeline->hide();
        m_timelineSeparatorView->hide();
        timelineView->setSelectionRange(std::nullopt);
        break;
    }
    if (MainWindowController* window = mainWindowController())
        if (platform::ui::Toolbar* toolbar = window->toolbar()) toolbar->validateVisibleItems();
    if (m_outerStackView && m_innerStackView) {
        m_innerStackView->activate();
        m_outerStackView->activate();
    }
}

// MARK: - Orientation and size

int MainWindowContentViewController::integrationsAdvertisementHeight(Orientation orientation,
                                                                     const QString& language)
{
    if (orientation == Orientation::horizontal) return 40;
    return language == QLatin1String("de") || language == QLatin1String("fr") ? 88 : 66;
}

QString MainWindowContentViewController::applicationLanguage()
{
    if (const std::function<QString()>& provider = languageProvider()) return provider();
    return loadedTranslationLanguage();
}

void MainWindowContentViewController::setApplicationLanguageProvider(std::function<QString()> provider)
{
    languageProvider() = std::move(provider);
}

void MainWindowContentViewController::applyTimelineOrientation()
{
    if (!m_innerStackView || !timelineViewIfAlive() || !m_timelineSeparatorView) return;
    const Orientation o = m_timelineOrientation.value();
    // The stack runs across the timeline: timeline above the cards, or beside them.
    const QBoxLayout::Direction direction =
        o == Orientation::horizontal ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_innerStackView->direction() == direction && m_innerStackView->count() > 0) return;

    while (QLayoutItem* item = m_innerStackView->takeAt(0))
        delete item;

    m_timelineViewController->setOrientation(o);
    updateTimelineDimensionConstraint();

    m_innerStackView->setDirection(direction);
    m_timelineSeparatorView->setOrientation(o == Orientation::horizontal ? Qt::Horizontal : Qt::Vertical);

    QWidget* timeline = m_timelineViewController->view();
    QWidget* dashboard = m_dashboardViewController->view();
    if (o == Orientation::horizontal) {
        m_innerStackView->addWidget(timeline);
        m_innerStackView->addWidget(m_timelineSeparatorView);
        m_innerStackView->addWidget(dashboard, 1);
    } else {
        m_innerStackView->addWidget(dashboard, 1);
        m_innerStackView->addWidget(m_timelineSeparatorView);
        m_innerStackView->addWidget(timeline);
    }

    m_timelineViewController->setIntegrationsAdvertisementViewHeight(
        integrationsAdvertisementHeight(o, applicationLanguage()));
}

double MainWindowContentViewController::requiredTimelineDimension() const
{
    const int n = m_timelineDataSource->numberOfTimelines();
    double total = 0;
    for (int i = 0; i < n; ++i) {
        TimelineDataSource::DimensionConfiguration configuration =
            m_timelineDataSource->dimensionConfigurationForTimelineAtIndex(i);
        configuration.rows = std::max(configuration.rows, 1);
        total += configuration.total();
    }
    const TimelineView* timelineView = timelineViewIfAlive();
    const Orientation orientation =
        timelineView ? timelineView->orientation() : m_timelineOrientation.value();
    const bool horizontal = orientation == Orientation::horizontal;
    total += horizontal ? 36 : 34;
    if (n == 0) total += 80;
    if (timelineView && timelineView->needsPrimaryScroller())
        total += ZelmorUI::Appearance::size().systemScrollerDimension;
    return total;
}

void MainWindowContentViewController::updateTimelineDimensionConstraint()
{
    TimelineView* timelineView = timelineViewIfAlive();
    if (!timelineView) return;
    const int d = int(std::ceil(requiredTimelineDimension()));
    const Orientation o = timelineView->orientation();
    if (m_timelineDimensionConstraint == d && m_timelineDimensionOrientation == o) return;
    if (o == Orientation::horizontal) {
        timelineView->setMinimumWidth(0);
        timelineView->setMaximumWidth(QWIDGETSIZE_MAX);
        timelineView->setFixedHeight(d);
    } else {
        timelineView->setMinimumHeight(0);
        timelineView->setMaximumHeight(QWIDGETSIZE_MAX);
        timelineView->setFixedWidth(d);
    }
    m_timelineDimensionConstraint = d;
    m_timelineDimensionOrientation = o;
}

std::pair<double, double> MainWindowContentViewController::validatedWidthFractions(std::optional<double> min,
                                                                                   std::optional<double> max)
{
    const auto valid = [](std::optional<double> fraction) {
        return fraction && std::isfinite(*fraction) && *fraction >= 0 && *fraction <= 1;
    };
    const double lower = valid(min) ? *min : kDefaultMinFraction;
    const double upper = valid(max) ? *max : kDefaultMaxFraction;
    if (lower > upper) return {kDefaultMinFraction, kDefaultMaxFraction};
    return {lower, upper};
}

std::pair<double, double> MainWindowContentViewController::timelineWidthFractions()
{
    static const std::pair<double, double> fractions = [] {
        const std::shared_ptr<platform::UserDefaults> defaults = Prefs::sharedInstance().userDefaults();
        return validatedWidthFractions(defaults->doubleValue(minFractionKey()),
                                       defaults->doubleValue(maxFractionKey()));
    }();
    return fractions;
}

TimelineEventAligner::WidthRecommendation MainWindowContentViewController::widthRecommendation(double width)
{
    const auto [min, max] = timelineWidthFractions();
    return {std::floor(width * min), std::floor(width * max)};
}

// MARK: - Delegate answers

void MainWindowContentViewController::timelineDidPickDate(double date)
{
    if (m_layout) m_layout->selectItemClosest(date);
}

void MainWindowContentViewController::timelineDimensionsDidChange()
{
    updateTimelineDimensionConstraint();
}

std::optional<int64_t> MainWindowContentViewController::guessProject(const DateRangeHolder& range)
{
    std::vector<ZelmorDatabase::AppActivity> within;
    for (const ZelmorDatabase::AppActivity& activity : m_timelineDataSource->allAppActivitiesMergedTimeline())
        if (activity.startDate >= range.startDate && activity.endDate <= range.endDate)
            within.push_back(activity);
    return ZelmorUI::ActivityMerger::guessAppropriateProject(within, range.endDate - range.startDate);
}

void MainWindowContentViewController::explainerPreferenceDidChange()
{
    updateTimelineVisibility();
}

// MARK: - Bindings

MainWindowContentViewController::TimelineAvailability MainWindowContentViewController::availability(
    bool active, Orientation orientation, const std::optional<TimelineDataSource::CompleteTimeline>& complete)
{
    if (!active) return TimelineAvailability::unsupportedDateRange;
    if (!complete) return TimelineAvailability::noData;
    if (complete->orientation == orientation) return TimelineAvailability::available;
    return TimelineAvailability::switchingOrientation;
}

void MainWindowContentViewController::applyOrientationChange(Orientation orientation)
{
    Prefs& preferences = Prefs::sharedInstance();
    if (preferences.timelineOrientation() != orientation) preferences.setTimelineOrientation(orientation);
    TimelineView* timelineView = timelineViewIfAlive();
    const std::optional<DateRangeHolder> visible =
        timelineView ? timelineView->timelineContainer()->currentlyVisibleDateRange() : std::nullopt;
    m_timelineAvailability = TimelineAvailability::switchingOrientation;
    updateTimelineVisibility();
    m_timelineViewController->setLastVisibleTimelineDateRange(visible);
    applyTimelineOrientation();
}

void MainWindowContentViewController::prepare(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
    const platform::rx::Driver<DateRangeHolder>& dateRange,
    const ZelmorUI::UnfilteredActivityListViewModel& unfilteredActivityList,
    const std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel>& projectGroupingList,
    const std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel>& filterGroupingList,
    const platform::rx::Driver<std::optional<QString>>& searchQuery,
    platform::OperationQueue* queueForLongRunningTasks)
{
    using namespace std::chrono_literals;
    using platform::rx::Driver;
    using platform::rx::Observable;
    using OptionalRange = std::optional<DateRangeHolder>;
    using OptionalPredicate = std::optional<ZelmorUI::ActivityPredicate>;

    view(); // the steps below lay out and observe the view

    // 1.
    m_db = db;
    m_queueForLongRunningTasks = queueForLongRunningTasks;

    // 2.
    m_disposeBag.insert(dateRange.map([](const DateRangeHolder& range) { return OptionalRange(range); })
                            .drive(m_currentDateRange));

    // 3. A drag re-filters at most every 0.2 s, with its latest span; a click at once.
    m_timelineSelection =
        platform::rx::merge(
            m_timelineViewController->singleEventTimelineViewSelectionRange().asObservable(),
            m_timelineViewController->continuousTimelineViewSelectionRange().asObservable().throttle(
                200ms, true, platform::rx::Schedulers::main()))
            .startWith(OptionalRange())
            .distinctUntilChanged()
            .withoutDependencies()
            .asDriverOnErrorJustReturn(OptionalRange());

    // 4.
    const Driver<bool> timelineIsActive = dateRange.map([](const DateRangeHolder& range) {
        const std::optional<int> days = calendarDayCount(range);
        return days && *days < 2;
    });

    // 5.
    const Driver<bool> layoutSupportsTimeline = m_layoutVariable.asDriver().map(
        [](MainWindowLayout* const& layout) { return layout && layout->mayShowTimeline(); });

    // 6.
    const Driver<bool> tasksAreAvailable = alwaysTrue();
    const Driver<bool> calendarsAreAvailable = alwaysTrue();
    const Driver<bool> integrationsAreAvailable = alwaysTrue();

    const auto applications = [&db] {
        using Holder = std::shared_ptr<const ZelmorDatabase::ApplicationsHolder>;
        if (!db) return platform::rx::just(Holder()).asDriverOnErrorJustReturn(Holder());
        return db->relays().applicationsHolder().asDriver();
    };
    const auto filterPredicate = [&filterGroupingList] {
        return filterGroupingList->selectedActivityPredicate().asDriverOnErrorJustReturn(OptionalPredicate());
    };
    const auto projectPredicate = [&projectGroupingList] {
        return projectGroupingList->selectedActivityPredicate().asDriverOnErrorJustReturn(
            OptionalPredicate());
    };

    // 7.
    m_activityList->prepare(unfilteredActivityList.normalAppActivities(),
                            unfilteredActivityList.normalTaskActivities(), applications(), searchQuery,
                            filterPredicate(), projectPredicate(), queueForLongRunningTasks);

    // 8.
    m_integrationEventViewModel = std::make_unique<ZelmorUI::IntegrationEventViewModel>(
        db, dateRange, timelineIsActive, queueForLongRunningTasks);

    // 9. The view's width, as the recommendation for a vertical timeline.
    m_verticalTimelineWidthRecommendation =
        m_viewWidth.asObservable()
            .filter([](const double& width) { return width != 0; })
            .map([](const double& width) { return widthRecommendation(width); })
            .distinctUntilChanged()
            .share(1, platform::rx::SubjectLifetimeScope::forever)
            .asDriverOnErrorJustReturn(TimelineEventAligner::WidthRecommendation::zero())
            .withoutDependencies();
    m_disposeBag.insert(m_verticalTimelineWidthRecommendation.drive());

    // 10.
    TimelineDataSource::Inputs inputs;
    inputs.dateRange = dateRange;
    inputs.normalAppActivities = unfilteredActivityList.normalAppActivities();
    inputs.normalTaskActivities = unfilteredActivityList.normalTaskActivities();
    inputs.calendarEventSource = ZelmorUI::AppleCalendarEventSource::sharedInstance();
    inputs.integrationEvents = m_integrationEventViewModel->integrationEvents().asDriverOnErrorComplete();
    inputs.timelineOrientation = m_timelineOrientation.asDriver();
    inputs.timelineIsActive = timelineIsActive;
    inputs.layoutSupportsTimeline = layoutSupportsTimeline;
    inputs.tasksAreAvailable = tasksAreAvailable;
    inputs.calendarsAreAvailable = calendarsAreAvailable;
    inputs.integrationsAreAvailable = integrationsAreAvailable;
    inputs.searchQuery = searchQuery;
    inputs.predicateForSelectedFilters = filterPredicate();
    inputs.predicateForSelectedProjects = projectPredicate();
    inputs.effectivePrimaryDimension = m_timelineViewController->timelineView()
                                           ->effectivePrimaryDimensionHasChanged()
                                           .asDriverOnErrorJustReturn(0);
    inputs.verticalTimelineWidthRecommendation = m_verticalTimelineWidthRecommendation;
    inputs.queueForLongRunningTasks = queueForLongRunningTasks;
    m_timelineDataSource->prepare(std::move(inputs));

    // 11.
    m_activityList->prepareTimeFilter(m_timelineSelection, queueForLongRunningTasks);

    // 12. Loading until the range's filtered activities arrive with something in them.
    m_disposeBag.insert(
        platform::rx::merge(dateRange.asObservable().map([](const DateRangeHolder&) { return false; }),
                            m_activityList->filteredAppActivities().map(
                                [](const ZelmorUI::ActivityListViewModel::FilteredAppActivities& holder) {
                                    return holder.hasElements();
                                }))
            .bind(m_hasFinishedLoadingActivitiesRelay));

    // 13.
    m_disposeBag.insert(m_timelineOrientation.asObservable().distinctUntilChanged().subscribe(
        this, [](MainWindowContentViewController& self, const Orientation& orientation) {
            self.applyOrientationChange(orientation);
        }));

    // 14.
    m_disposeBag.insert(m_timelineDataSource->completeTimeline().asObservable().subscribe(
        this, [](MainWindowContentViewController& self,
                 const std::optional<TimelineDataSource::CompleteTimeline>&) {
            self.updateTimelineDimensionConstraint();
        }));

    // 15.
    m_disposeBag.insert(platform::rx::combineLatest(
                            timelineIsActive, m_timelineOrientation.asDriver(),
                            m_timelineDataSource->completeTimeline().asDriver(),
                            [](const bool& active, const Orientation& orientation,
                               const std::optional<TimelineDataSource::CompleteTimeline>& complete) {
                                return availability(active, orientation, complete);
                            },
                            platform::rx::DependencyDebouncing::on)
                            .asObservable()
                            .subscribe(this, [](MainWindowContentViewController& self,
                                                const TimelineAvailability& availability) {
                                self.setTimelineAvailability(availability);
                            }));

    // 16.
    m_timelineViewController->prepare(db, m_timelineDataSource.get(), dateRange);

    // 17. Sample data is for looking around: details under the pointer would distract.
    m_timelineViewController->setTimelineHoverEnabled(
        !storeUsesSampleData() ||
        Prefs::sharedInstance().userDefaults()->boolValue(alwaysEnableTimelineHoverKey()).value_or(false));

    // 18.
    m_disposeBag.insert(m_layoutVariable.asObservable()
                            .filter([](MainWindowLayout* const& layout) { return layout != nullptr; })
                            .flatMapLatest([](MainWindowLayout* const& layout) { return layout->sections(); })
                            .distinctUntilChanged()
                            .subscribe(this, [](MainWindowContentViewController& self,
                                                const std::vector<DashboardSection>& sections) {
                                self.m_dashboardViewController->setSections(sections);
                            }));

    // 19.
    m_disposeBag.insert(m_layoutVariable.asObservable()
                            .flatMapLatest([](MainWindowLayout* const& layout) {
                                if (layout) return layout->dateRangesForSelectedActivities();
                                return platform::rx::just(std::vector<DateRangeHolder>());
                            })
                            .bind(m_dateRangesForSelectedActivities));

    // 20.
    m_disposeBag.insert(m_dateRangesForSelectedActivities.asObservable().subscribe(
        this, [](MainWindowContentViewController& self, const std::vector<DateRangeHolder>& ranges) {
            if (TimelineView* timelineView = self.timelineViewIfAlive())
                timelineView->setHighlightRanges(ranges);
        }));

    // 21.
    m_reapplyRulesBehavior = std::make_shared<ZelmorUI::ReapplyRulesBehavior>(
        db, m_activityList->filteredAppActivities(), queueForLongRunningTasks);
    m_projectListController->configure(db, projectGroupingList,
                                       m_hasFinishedLoadingActivitiesRelay.asObservable(),
                                       GroupingListViewController::ContentType::projects,
                                       m_reapplyRulesBehavior, QStringLiteral("TaskList"), false);
}
