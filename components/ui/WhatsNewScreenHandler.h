#pragma once

#include "platform/ui/ViewController.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace ZelmorUI {

class WhatsNewWindowController;

// What changed since the version the user last launched.
class WhatsNewScreenHandler {
public:
    // Pages for the onboarding-style window, or a window of its own.
    using Content = std::variant<QList<platform::ui::ViewController*>, WhatsNewWindowController*>;

    static WhatsNewScreenHandler& sharedInstance();

    // This is the first release of the program on this system: there is nothing
    // new to show yet. The caller owns what it gets.
    std::optional<Content> whatsNewController() const;

    // Remembers this version as the last one launched ("WhatsNewScreenHandler_lastLaunchedVersion").
    void updateLastLaunchedVersionNumbers();
    std::optional<QString> lastLaunchedVersion() const;

private:
    WhatsNewScreenHandler() = default;
};

} // namespace ZelmorUI
