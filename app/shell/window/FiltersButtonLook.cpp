#include "app/shell/window/FiltersButtonLook.h"

#include "components/database/FilterWrapper.h"
#include "components/ui/Appearance.h"
#include "components/ui/SymbolImage.h"
#include "components/ui/VirtualGroupingListElement.h"

#include <QAbstractButton>
#include <QCoreApplication>

FiltersButtonLook
FiltersButtonLook::forSelection(const ZelmorUI::CombinedGroupingListViewModel::Elements& selected)
{
    if (selected.empty()) return {ZelmorDatabase::FilterWrapper::filtersButtonTitle(), false};
    if (selected.size() == 1) {
        const ZelmorUI::GroupingListElement* element = selected.front().get();
        if (!element || dynamic_cast<const ZelmorUI::VirtualGroupingListElement*>(element))
            return {ZelmorDatabase::FilterWrapper::filtersButtonTitle(), false};
        // A filter without a title still reads as a filter.
        const QString title = element->title();
        return {title.isEmpty() ? ZelmorDatabase::FilterWrapper::filtersButtonTitle() : title, true};
    }
    return {QCoreApplication::translate("MainWindowController", "%n Filters",
                                        "Title of the filter button when not exactly one filter is selected.",
                                        int(selected.size())),
            true};
}

QString FiltersButtonLook::imageName() const
{
    return active ? QStringLiteral("line.horizontal.3.decrease.circle.fill_11_medium_large")
                  : QStringLiteral("line.horizontal.3.decrease.circle_11_medium_large");
}

void FiltersButtonLook::apply(QAbstractButton& button) const
{
    button.setText(title);
    button.setToolTip(title);
    // The name carries the symbol, then its point size and scale.
    const QString name = imageName();
    const QString symbol = name.left(name.indexOf(QLatin1Char('_')));
    button.setIcon(ZelmorUI::SymbolImage::fromSystemSymbolName(
                       symbol, title, 11.0, QFont::Medium, ZelmorUI::SymbolImage::CustomSymbolScale::large)
                       .value_or(QIcon()));
    button.setLayoutDirection(Qt::LeftToRight);
    button.setProperty("symbolName", name);
    const ZelmorUI::Appearance::Fonts fonts = ZelmorUI::Appearance::fonts();
    button.setFont(active ? fonts.systemSemibold : fonts.system);
}
