#include "app/shell/pages/TeamsLayout.h"

#include "app/shell/pages/PageParts.h"
#include "platform/rx/Creation.h"
#include "platform/ui/ViewController.h"

#include <QCoreApplication>

TeamsLayout::TeamsLayout()
    : MainWindowLayoutBase(QStringLiteral("TeamsLayout")),
      m_controller(std::make_unique<platform::ui::ViewController>())
{
}

TeamsLayout::~TeamsLayout() = default;

QString TeamsLayout::title() const
{
    return QCoreApplication::translate("TeamsLayout", "Teams", "Title for the Teams section.");
}

QIcon TeamsLayout::tabBarIcon() const
{
    return pageIcon(QStringLiteral("person.2_16_medium_medium"));
}

platform::rx::Observable<std::vector<DashboardSection>> TeamsLayout::sections() const
{
    DashboardSection onlySection;
    onlySection.items.push_back(fullPageItem(DashboardSection::Item::ViewController{m_controller.get()}));
    return platform::rx::just(std::vector<DashboardSection>{onlySection});
}

platform::rx::Observable<TotalVisibleDuration> TeamsLayout::totalVisibleDurationObservable() const
{
    return platform::rx::just(TotalVisibleDuration{0.0, {}});
}

platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>>
TeamsLayout::dateRangesForSelectedActivities() const
{
    return noSelectedSpans();
}

void TeamsLayout::prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                          platform::rx::Observable<bool> layoutIsActive)
{
    m_db = std::move(db);
    m_layoutIsActive = std::move(layoutIsActive);
}
