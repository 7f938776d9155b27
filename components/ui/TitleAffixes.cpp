#include "components/ui/TitleAffixes.h"

#include <QStringList>

namespace ZelmorUI {

std::optional<QString> removingTitlePrefixesAndSuffixes(const QString& title, const QString& prefixOrSuffix,
                                                        bool alsoRemoveIfFullString)
{
    static const QStringList separators{
        QStringLiteral(" - "), QStringLiteral(" \u2013 "), QStringLiteral(" \u2014 "),
        QStringLiteral(" | "), QStringLiteral(" \u00B7 "), QStringLiteral(" \u2022 "),
        QStringLiteral(": "),
    };
    QString result = title.trimmed();
    const QString name = prefixOrSuffix.trimmed();
    if (!name.isEmpty()) {
        if (result == name) return alsoRemoveIfFullString ? std::nullopt : std::optional<QString>(result);
        for (const QString& separator : separators) {
            if (result.startsWith(QString(name + separator))) {
                result = result.mid(name.size() + separator.size());
                break;
            }
        }
        for (const QString& separator : separators) {
            if (result.endsWith(QString(separator + name))) {
                result.chop(name.size() + separator.size());
                break;
            }
        }
        result = result.trimmed();
    }
    if (result.isEmpty()) return std::nullopt;
    return result;
}

} // namespace ZelmorUI
