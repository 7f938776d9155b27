#include "platform/windows/DisplaySession.h"

#include <QString>

namespace platform::windows {

DisplaySession::Type DisplaySession::current()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"))
        return Type::wayland;
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) return Type::x11;
    return Type::none;
}

QByteArray DisplaySession::qtPlatforms()
{
    const bool hasX = !qEnvironmentVariableIsEmpty("DISPLAY");
    switch (current()) {
    case Type::wayland:
        return hasX ? QByteArrayLiteral("wayland;xcb") : QByteArrayLiteral("wayland");
    case Type::x11:
        return QByteArrayLiteral("xcb");
    case Type::none:
        break;
    }
    return {};
}

} // namespace platform::windows
