#include "components/ui/ProductLinks.h"

namespace ZelmorUI {

QString ProductLinks::websiteAddress()
{
    return QStringLiteral("https://zelmor.vantorex.info");
}

QUrl ProductLinks::websiteURL(const QString& path, const QString& query)
{
    return QUrl(websiteAddress() + (path.isEmpty() ? QStringLiteral("/") : path) + query);
}

QString ProductLinks::baseHelpURL()
{
    return websiteAddress() + QStringLiteral("/help/");
}

QString ProductLinks::noticesBaseAddress()
{
    return websiteAddress() + QStringLiteral("/updates/");
}

} // namespace ZelmorUI
