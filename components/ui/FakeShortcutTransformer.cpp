#include "components/ui/FakeShortcutTransformer.h"

namespace ZelmorUI {

FakeShortcutTransformer& FakeShortcutTransformer::sharedInstance()
{
    static FakeShortcutTransformer instance;
    return instance;
}

std::optional<platform::ui::Shortcut>
FakeShortcutTransformer::transformedValue(const QVariant& storedValue) const
{
    return platform::ui::Shortcut::fromDictionary(storedValue);
}

std::function<std::optional<platform::ui::Shortcut>(const QVariant&)>
FakeShortcutTransformer::valueTransformer() const
{
    return [this](const QVariant& value) { return transformedValue(value); };
}

} // namespace ZelmorUI
