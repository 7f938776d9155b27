#include "app/shell/pages/OverviewLayout.h"

#include "app/shell/MainWindowController.h"
#include "app/shell/pages/PageParts.h"
#include "components/legacy/MainAppPreferences.h"
#include "platform/rx/Creation.h"

#include <QCoreApplication>
#include <QWidget>

// What the sections stream reads after the page may be gone.
struct OverviewLayout::State {
    // Owned until the dashboard's widget tree takes it.
    QPointer<QWidget> emptyCard = new QWidget;
    DashboardSection firstSection;

    State() { firstSection.items.push_back(fullPageItem(DashboardSection::Item::SimpleView{emptyCard})); }
    ~State() { delete emptyCard.data(); }
};

OverviewLayout::OverviewLayout()
    : MainWindowLayoutBase(QStringLiteral("OverviewLayout")),
      m_mayShowTimeline(ZelmorLegacy::MainAppPreferences::sharedInstance()
                            .getBool(QStringLiteral("OverviewLayout_mayShowTimeline"))
                            .value_or(false)),
      m_state(std::make_shared<State>())
{
}

OverviewLayout::~OverviewLayout() = default;

QString OverviewLayout::title() const
{
    return QCoreApplication::translate(
        "OverviewLayout", "Stats",
        "Title for the screen that shows various statistics about how the user uses their computer.");
}

QIcon OverviewLayout::tabBarIcon() const
{
    return pageIcon(QStringLiteral("chart.pie_16_regular_medium"));
}

platform::rx::Observable<std::vector<DashboardSection>> OverviewLayout::sections() const
{
    const std::weak_ptr<State> state = m_state;
    return m_noDataSections.value_or(platform::rx::just(SectionsOrNone()))
        .map([state](const SectionsOrNone& noData) -> std::vector<DashboardSection> {
            if (noData) return *noData;
            if (const auto alive = state.lock()) return {alive->firstSection};
            return {};
        });
}

platform::rx::Observable<TotalVisibleDuration> OverviewLayout::totalVisibleDurationObservable() const
{
    return platform::rx::just(TotalVisibleDuration{
        std::nullopt, {ZelmorUI::ActivityType::applicationActivity, ZelmorUI::ActivityType::timeEntry}});
}

platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>>
OverviewLayout::dateRangesForSelectedActivities() const
{
    return noSelectedSpans();
}

void OverviewLayout::prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>,
                             MainWindowController* mainWindowController,
                             platform::rx::Observable<ZelmorDatabase::DateRangeHolder>,
                             ZelmorUI::ActivityListViewModel&, ZelmorUI::UnfilteredActivityListViewModel*,
                             platform::rx::Observable<Elements>,
                             platform::rx::Observable<SectionsOrNone> noDataSectionsWithoutHeader, QWidget*,
                             platform::OperationQueue*)
{
    m_mainWindowController = mainWindowController;
    m_noDataSections = std::move(noDataSectionsWithoutHeader);
}
