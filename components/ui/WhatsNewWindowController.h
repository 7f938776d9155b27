#pragma once

#include "platform/ui/WindowController.h"

#include <functional>

namespace ZelmorUI {

// A what's-new window of its own kind: it runs its completion action when the
// user is done with it.
class WhatsNewWindowController : public platform::ui::WindowController {
    Q_OBJECT

public:
    using WindowController::WindowController;

    void setCompletionAction(std::function<void()> action) { m_completion = std::move(action); }
    // Runs the completion action once.
    void finish();

private:
    std::function<void()> m_completion;
};

} // namespace ZelmorUI
