#include "platform/workspace/RunningApplication.h"

namespace platform::workspace {

QString RunningApplication::description() const
{
    return QStringLiteral("%1 (%2, pid %3)")
        .arg(localizedName, bundleIdentifier.value_or(QStringLiteral("(nil)")))
        .arg(processIdentifier);
}

} // namespace platform::workspace
