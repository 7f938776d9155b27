#pragma once

#include "components/ui/FakeShortcutTransformer.h"

namespace ZelmorUI {

// The stored start-timer shortcut with Shift added: the shortcut that edits the
// running or latest time entry. A stored shortcut that has Shift already gives
// none, since it would be the same key combination.
class FakeShortcutWithExtraShiftTransformer : public FakeShortcutTransformer {
public:
    static FakeShortcutWithExtraShiftTransformer& sharedInstance();

    std::optional<platform::ui::Shortcut> transformedValue(const QVariant& storedValue) const override;

private:
    FakeShortcutWithExtraShiftTransformer() = default;
};

} // namespace ZelmorUI
