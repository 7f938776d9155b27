#include "app/shell/LayoutSections.h"

std::vector<DashboardSection>
combinedSections(const std::optional<std::vector<DashboardSection>>& noDataSections,
                 const std::optional<DashboardSection>& currentSection)
{
    if (noDataSections) return *noDataSections;
    if (currentSection) return {*currentSection};
    return {};
}

platform::rx::Observable<std::vector<DashboardSection>>
combinedSections(const platform::rx::Observable<std::optional<std::vector<DashboardSection>>>& noDataSections,
                 const platform::rx::BehaviorRelay<std::optional<DashboardSection>>& currentSection)
{
    return platform::rx::combineLatest(
        noDataSections, currentSection.asObservable(),
        [](const std::optional<std::vector<DashboardSection>>& noData,
           const std::optional<DashboardSection>& current) { return combinedSections(noData, current); },
        platform::rx::DependencyDebouncing::off);
}

QString withoutModulePrefix(QString name)
{
    return name.remove(QStringLiteral("ZelmorUI."));
}
