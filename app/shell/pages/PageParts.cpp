#include "app/shell/pages/PageParts.h"

#include "app/shell/LayoutSections.h"
#include "components/ui/SymbolImage.h"
#include "platform/rx/Creation.h"

#include <limits>

QIcon pageIcon(const QString& assetName)
{
    const QStringList parts = assetName.split(QLatin1Char('_'));
    bool sized = false;
    const int size = parts.size() > 1 ? parts.at(1).toInt(&sized) : 0;
    return ZelmorUI::SymbolImage::fromSystemSymbolName(
               parts.first(), {}, sized && size > 0 ? std::optional<double>(size) : std::nullopt)
        .value_or(QIcon());
}

DashboardSection::Item fullPageItem(DashboardSection::Item::Kind kind)
{
    using Item = DashboardSection::Item;
    return Item{std::move(kind),
                {Item::WidthSizingMode::Fill{1, std::numeric_limits<double>::max(), 1}},
                {Item::HeightSizingMode::FractionOfContainer{1, 0, std::nullopt, std::nullopt}},
                true};
}

platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>> noSelectedSpans()
{
    return platform::rx::just(std::vector<ZelmorDatabase::DateRangeHolder>());
}

void PageSections::prepare(platform::rx::Observable<SectionsOrNone> noDataSections, QWidget* header)
{
    m_noDataSections = std::move(noDataSections);
    DashboardSection empty;
    empty.header = header;
    m_currentSection.accept(empty);
}

platform::rx::Observable<std::vector<DashboardSection>> PageSections::sections() const
{
    return combinedSections(m_noDataSections.value_or(platform::rx::just(SectionsOrNone())),
                            m_currentSection);
}
