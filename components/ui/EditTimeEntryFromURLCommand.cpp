#include "components/ui/EditTimeEntryFromURLCommand.h"

#include "components/database/CombinedProjectsHolder.h"

namespace ZelmorUI {

QString EditTimeEntryFromURLCommand::url(int64_t timeEntryID)
{
    return QStringLiteral("zelmor2://%1/%2").arg(host()).arg(timeEntryID);
}

bool EditTimeEntryFromURLCommand::handle(const QUrl& url, const std::function<void(int64_t)>& block)
{
    if (!url.isValid() || url.scheme() != QStringLiteral("zelmor2")) return false;
    if (url.host().compare(host(), Qt::CaseInsensitive) != 0) return false;
    if (!url.userInfo().isEmpty() || url.port() != -1 || url.hasQuery() || url.hasFragment()) return false;
    // The encoded path: an encoded space or sign stays as it is and is no digit.
    const QString path = url.path(QUrl::FullyEncoded);
    if (!path.startsWith(QLatin1Char('/'))) return false;
    const std::optional<int64_t> id = ZelmorDatabase::parseDecimalIdentifier(path.mid(1));
    if (!id) return false;
    if (block) block(*id);
    return true;
}

} // namespace ZelmorUI
