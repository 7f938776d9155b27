#include "components/ui/WhatsNewWindowController.h"

namespace ZelmorUI {

void WhatsNewWindowController::finish()
{
    if (auto completion = std::exchange(m_completion, {})) completion();
}

} // namespace ZelmorUI
