#pragma once

#include "components/ui/CombinedGroupingListViewModel.h"

#include <QString>

class QAbstractButton;

// What the main window's filter button shows for the filters selected in the
// filter list: the default title while nothing (or only a virtual row) is
// selected, else the one filter's title or the number of filters, in the active
// look.
struct FiltersButtonLook {
    QString title;
    bool active = false;

    static FiltersButtonLook forSelection(const ZelmorUI::CombinedGroupingListViewModel::Elements& selected);

    // The symbol of the button's image for this look.
    QString imageName() const;
    // Title, tool tip, image left of the title and the font of the look.
    void apply(QAbstractButton& button) const;

    bool operator==(const FiltersButtonLook&) const = default;
};
