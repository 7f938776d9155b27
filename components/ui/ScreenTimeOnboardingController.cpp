#include "components/ui/ScreenTimeOnboardingController.h"

namespace ZelmorUI {

platform::ui::ViewController* ScreenTimeOnboardingController::makeForWhatsNewScreen()
{
    return nullptr;
}

} // namespace ZelmorUI
