#include "app/shell/StoreErrorAlertPresenter.h"

#include "platform/ui/Alert.h"

void StoreErrorAlertPresenter::presentError(const ZelmorDatabase::StoreError& error)
{
    platform::ui::Alert alert;
    alert.alertStyle = platform::ui::Alert::Style::critical;
    alert.messageText = error.message();
    alert.informativeText = error.detail();
    alert.runModal();
}
