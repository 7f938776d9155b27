#include "app/shell/pages/ReportsLayout.h"

#include "app/shell/pages/PageParts.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/StackViewController.h"
#include "platform/rx/Creation.h"

#include <QCoreApplication>

QString reportModeName(ReportMode mode)
{
    switch (mode) {
    case ReportMode::new_:
        return QStringLiteral("new");
    case ReportMode::legacy:
        return QStringLiteral("legacy");
    case ReportMode::newWeb:
        return QStringLiteral("newWeb");
    }
    return QStringLiteral("new");
}

ReportsLayout::ReportsLayout()
    : MainWindowLayoutBase(QStringLiteral("ReportsLayout")),
      m_mayShowTimeline(ZelmorLegacy::MainAppPreferences::sharedInstance()
                            .getBool(QStringLiteral("ReportsLayout_mayShowTimeline"))
                            .value_or(false)),
      m_settingsController(std::make_unique<ZelmorUI::StackViewController>())
{
}

ReportsLayout::~ReportsLayout() = default;

QString ReportsLayout::title() const
{
    return QCoreApplication::translate("ReportsLayout", "Reports", "Title for the Reports section.");
}

QIcon ReportsLayout::tabBarIcon() const
{
    return pageIcon(QStringLiteral("doc.plaintext_16_regular_medium"));
}

QString ReportsLayout::contentIdentifier() const
{
    return layoutIdentifier() + QLatin1Char('.') + reportModeName(m_reportMode.value());
}

platform::rx::Observable<std::vector<DashboardSection>> ReportsLayout::sections() const
{
    return m_sections.sections();
}

platform::rx::Observable<TotalVisibleDuration> ReportsLayout::totalVisibleDurationObservable() const
{
    return platform::rx::just(TotalVisibleDuration{});
}

platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>>
ReportsLayout::dateRangesForSelectedActivities() const
{
    return noSelectedSpans();
}

platform::ui::ViewController* ReportsLayout::settingsController() const
{
    return m_settingsController.get();
}

void ReportsLayout::prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>,
                            platform::rx::Observable<ZelmorDatabase::DateRangeHolder>,
                            platform::rx::Observable<platform::ui::DateRange>,
                            ZelmorUI::ActivityListViewModel&, ZelmorUI::UnfilteredActivityListViewModel*,
                            platform::rx::Observable<double>, platform::rx::Observable<Elements>,
                            QWidget* headerView,
                            platform::rx::Observable<SectionsOrNone> noDataLayoutObservable,
                            platform::OperationQueue*)
{
    m_sections.prepare(std::move(noDataLayoutObservable), headerView);
}
