#include "app/shell/pages/PageParts.h"

#include "components/ui/SymbolImage.h"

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
