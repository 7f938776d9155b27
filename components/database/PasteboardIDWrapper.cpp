#include "components/database/PasteboardIDWrapper.h"

#include "components/database/CombinedProjectsHolder.h"

namespace ZelmorDatabase {

std::optional<std::vector<int64_t>> parsePasteboardIDs(const QByteArray& data)
{
    // A pasteboard is outside input: small, and strictly a list of decimal ids.
    if (data.size() > 1024 * 1024) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
    std::vector<int64_t> ids;
    for (const QJsonValue& value : document.array()) {
        if (!value.isString()) return std::nullopt;
        const auto id = parseInt64Strictly(value.toString());
        if (!id) return std::nullopt;
        ids.push_back(*id);
    }
    if (ids.empty()) return std::nullopt;
    return ids;
}

} // namespace ZelmorDatabase
