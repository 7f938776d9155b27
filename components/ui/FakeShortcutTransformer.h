#pragma once

#include "platform/ui/Shortcut.h"

#include <QVariant>

#include <functional>
#include <optional>

namespace ZelmorUI {

// Turns the stored {keyCode, modifierFlags} dictionary of the start-timer
// shortcut into the shortcut a binder grabs; anything else gives none.
class FakeShortcutTransformer {
public:
    static FakeShortcutTransformer& sharedInstance();
    virtual ~FakeShortcutTransformer() = default;

    virtual std::optional<platform::ui::Shortcut> transformedValue(const QVariant& storedValue) const;
    // The same, as a binder's value transformer.
    std::function<std::optional<platform::ui::Shortcut>(const QVariant&)> valueTransformer() const;

protected:
    FakeShortcutTransformer() = default;
};

} // namespace ZelmorUI
