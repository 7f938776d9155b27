#pragma once

#include "platform/ui/ViewController.h"

namespace ZelmorUI {

// The offer to import the system's screen-time records. Linux keeps no such
// records, so there is never anything to offer.
class ScreenTimeOnboardingController : public platform::ui::ViewController {
    Q_OBJECT

public:
    using ViewController::ViewController;

    // The page for the what's-new window, or none where the system has no
    // screen-time records (always, here). The caller owns it.
    static platform::ui::ViewController* makeForWhatsNewScreen();
};

} // namespace ZelmorUI
