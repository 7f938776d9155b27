#include "app/shell/DashboardSizing.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// A layout's programming error: stops, naming the dashboard as the source.
[[noreturn]] void dashboardStop(const char* message)
{
    QMessageLogger(__FILE__, __LINE__, Q_FUNC_INFO, "DashboardViewController").fatal("%s", message);
    std::abort(); // a message handler that does not stop must not let the layout go on
}

using Item = DashboardSection::Item;

double onPixelGrid(double length, double scale)
{
    return std::floor(length * scale) / scale;
}

double height(const Item::HeightSizingMode& mode, double availH, double scale)
{
    if (const auto* fixed = std::get_if<Item::HeightSizingMode::Fixed>(&mode.mode)) return fixed->height;
    const auto& fraction = std::get<Item::HeightSizingMode::FractionOfContainer>(mode.mode);
    double h = onPixelGrid(availH * fraction.fraction + fraction.plusConstant, scale);
    const double lower = fraction.min.value_or(0);
    h = std::isnan(h) ? lower : std::max(h, lower);
    // The maximum wins over the minimum.
    return std::min(h, fraction.max.value_or(std::numeric_limits<double>::max()));
}

int cardsPerRow(const Item::WidthSizingMode::Fill& fill, double availW, double scale)
{
    const int maxItems = std::max(fill.maxItems, 1);
    const double quotient = availW / fill.minWidth;
    int n = maxItems;
    if (fill.minWidth > 0 && std::isfinite(quotient) && std::trunc(quotient) < maxItems)
        n = static_cast<int>(std::trunc(quotient));
    // More cards than device pixels would each be less than one pixel wide.
    const double pixels = availW * scale;
    if (std::isfinite(pixels) && pixels < n) n = static_cast<int>(pixels);
    return std::max(n, 1);
}

double width(const Item::WidthSizingMode& mode, double availW, double spacing, double scale)
{
    if (const auto* fixed = std::get_if<Item::WidthSizingMode::Fixed>(&mode.mode)) return fixed->width;
    if (const auto* fill = std::get_if<Item::WidthSizingMode::Fill>(&mode.mode)) {
        int n = cardsPerRow(*fill, availW, scale);
        double w = 0;
        // Each card must come out strictly wider than minWidth; else one card fewer.
        while (true) {
            w = onPixelGrid((availW - (n - 1) * spacing) / n, scale);
            if (w > fill->minWidth || n == 1) break;
            --n;
        }
        return std::min(w, fill->maxWidth);
    }
    const auto& fractions = std::get<Item::WidthSizingMode::ConditionalFractions>(mode.mode).fractions;
    if (fractions.empty()) dashboardStop("no width fractions specified");
    const auto entry = std::find_if(fractions.begin(), fractions.end(), [availW](const auto& candidate) {
        return availW >= candidate.requiredTotalWidth;
    });
    const auto& chosen = entry == fractions.end() ? fractions.back() : *entry;
    return onPixelGrid(availW * chosen.fraction + chosen.plusConstant, scale);
}

} // namespace

const Item::HeightSizingMode& resolvedHeightMode(const Item::HeightSizingMode& mode, double availW)
{
    const Item::HeightSizingMode* current = &mode;
    while (const auto* conditional =
               std::get_if<Item::HeightSizingMode::ConditionalOnWidth>(&current->mode)) {
        const auto& entries = conditional->entries;
        if (entries.empty()) dashboardStop("no height modes specified");
        const auto entry = std::find_if(entries.begin(), entries.end(), [availW](const auto& candidate) {
            return availW >= candidate.minTotalWidth;
        });
        current = entry == entries.end() ? &entries.back().mode : &entry->mode;
    }
    return *current;
}

QSize sizeForItem(const Item& item, double availW, double availH, double spacing, double scale)
{
    if (!std::isfinite(scale) || scale <= 0) scale = 1;
    const double h = height(resolvedHeightMode(item.height, availW), availH, scale);
    const double w = width(item.width, availW, spacing, scale);
    return QSize(wholeLength(w), wholeLength(h));
}

double sectionInset(const std::vector<DashboardSection>& sections, double dashboardViewInset)
{
    if (!sections.empty() && !sections.front().items.empty() && sections.front().items.front().isFullWidth)
        return 0;
    return dashboardViewInset;
}

QSize headerSize(QSizeF fittingSize)
{
    return QSize(wholeLength(fittingSize.width()), wholeLength(fittingSize.height()));
}

QSize headerSize(const DashboardSection& section)
{
    return section.header ? headerSize(QSizeF(section.header->sizeHint())) : QSize(0, 0);
}
