#include "components/ui/FakeShortcutWithExtraShiftTransformer.h"

namespace ZelmorUI {

FakeShortcutWithExtraShiftTransformer& FakeShortcutWithExtraShiftTransformer::sharedInstance()
{
    static FakeShortcutWithExtraShiftTransformer instance;
    return instance;
}

std::optional<platform::ui::Shortcut>
FakeShortcutWithExtraShiftTransformer::transformedValue(const QVariant& storedValue) const
{
    auto shortcut = FakeShortcutTransformer::transformedValue(storedValue);
    if (!shortcut || shortcut->modifierFlags.testFlag(Qt::ShiftModifier)) return std::nullopt;
    shortcut->modifierFlags |= Qt::ShiftModifier;
    return shortcut;
}

} // namespace ZelmorUI
