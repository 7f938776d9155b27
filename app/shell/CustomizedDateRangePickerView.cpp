#include "app/shell/CustomizedDateRangePickerView.h"

#include "components/legacy/MainAppPreferences.h"
#include "platform/ui/Popover.h"

platform::ui::Popover* CustomizedDateRangePickerView::makePopover()
{
    platform::ui::Popover* popover = DateRangePickerView::makePopover();
    // Read at every opening: a change in the preferences shows at the next one.
    popover->setAnimates(ZelmorLegacy::MainAppPreferences::sharedInstance().popoverAnimationsEnabled());
    return popover;
}
