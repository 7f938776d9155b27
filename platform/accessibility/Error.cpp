#include "platform/accessibility/Error.h"

#include <array>
#include <utility>

namespace platform::ax {

namespace {

const std::array<std::pair<Error, const char*>, 11>& errorNames()
{
    static const std::array<std::pair<Error, const char*>, 11> names{{
        {Error::success, "success"},
        {Error::failure, "failure"},
        {Error::illegalArgument, "illegalArgument"},
        {Error::invalidElement, "invalidElement"},
        {Error::cannotComplete, "cannotComplete"},
        {Error::timedOut, "timedOut"},
        {Error::attributeUnsupported, "attributeUnsupported"},
        {Error::actionUnsupported, "actionUnsupported"},
        {Error::notImplemented, "notImplemented"},
        {Error::apiDisabled, "apiDisabled"},
        {Error::noValue, "noValue"},
    }};
    return names;
}

}  // namespace

QString errorName(Error error)
{
    for (const auto& [code, name] : errorNames())
        if (code == error) return QString::fromLatin1(name);
    return QStringLiteral("error %1").arg(static_cast<int>(error));
}

bool errorFromName(const QString& name, Error& error)
{
    for (const auto& [code, text] : errorNames()) {
        if (name == QLatin1String(text)) {
            error = code;
            return true;
        }
    }
    return false;
}

}  // namespace platform::ax
