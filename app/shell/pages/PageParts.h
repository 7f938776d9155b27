#pragma once

#include "app/shell/DashboardSection.h"
#include "components/database/DateRangeHolder.h"
#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/Observable.h"

#include <QIcon>
#include <QString>

#include <optional>
#include <vector>

// Pieces the page shells share.

// A page's row icon by its asset name ("chart.pie_16_regular_medium"): the
// symbol before the first "_" at the size that follows it, looked up as every
// other symbol is; a null icon when neither the theme nor our drawings have it.
QIcon pageIcon(const QString& assetName);

// A card that fills the dashboard: as wide and as high as the page, without the
// section's insets.
DashboardSection::Item fullPageItem(DashboardSection::Item::Kind kind);

// A stream that delivers one empty list of spans: nothing is selected.
platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>> noSelectedSpans();

// What the Activities and Reports pages show: the no-data sections while there
// are any, else the page's own section (until the page has cards of its own, an
// empty one under the header).
class PageSections {
public:
    using SectionsOrNone = std::optional<std::vector<DashboardSection>>;

    void prepare(platform::rx::Observable<SectionsOrNone> noDataSections, QWidget* header);
    platform::rx::Observable<std::vector<DashboardSection>> sections() const;
    const platform::rx::BehaviorRelay<std::optional<DashboardSection>>& currentSection() const
    {
        return m_currentSection;
    }

private:
    platform::rx::BehaviorRelay<std::optional<DashboardSection>> m_currentSection{std::nullopt};
    std::optional<platform::rx::Observable<SectionsOrNone>> m_noDataSections;
};
