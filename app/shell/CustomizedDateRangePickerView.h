#pragma once

#include "platform/ui/DateRangePickerView.h"

// The toolbar's date-range picker, whose expanded picker opens and closes with
// or without animation as the user's popover-animation setting says.
class CustomizedDateRangePickerView : public platform::ui::DateRangePickerView {
    Q_OBJECT
public:
    using DateRangePickerView::DateRangePickerView;

protected:
    platform::ui::Popover* makePopover() override;
};
