#include "platform/ui/KeyboardState.h"

#include <QGuiApplication>

namespace platform::ui {

namespace {
std::optional<Qt::KeyboardModifiers>& overrideFlags()
{
    static std::optional<Qt::KeyboardModifiers> flags;
    return flags;
}
}  // namespace

Qt::KeyboardModifiers KeyboardState::currentModifierFlags()
{
    if (overrideFlags()) return *overrideFlags();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return Qt::NoModifier;
    return QGuiApplication::queryKeyboardModifiers();
}

void KeyboardState::setModifierFlagsOverride(std::optional<Qt::KeyboardModifiers> flags)
{
    overrideFlags() = flags;
}

}  // namespace platform::ui
