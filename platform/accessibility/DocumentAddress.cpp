#include "platform/accessibility/DocumentAddress.h"

namespace platform::ax {

bool isBrowserInterfaceDocument(const QString& address)
{
    static const QLatin1StringView schemes[] = {
        QLatin1StringView("chrome:"),
        QLatin1StringView("resource:"),
        QLatin1StringView("about:"),
    };
    for (const QLatin1StringView scheme : schemes) {
        if (address.startsWith(scheme, Qt::CaseInsensitive)) return true;
    }
    return false;
}

} // namespace platform::ax
