#include "components/ui/ActivityHolder.h"

#include "components/database/DurationFormatter.h"
#include "components/database/ReferenceDate.h"
#include "components/ui/ActivityListDisplayable.h"

#include "platform/ui/Pasteboard.h"

namespace ZelmorUI {

const std::vector<ActivityHolder::Item>& ActivityHolder::noItems()
{
    static const std::vector<Item> none;
    return none;
}

QString escapedForTabSeparatedLine(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '\t':
            escaped += QLatin1String("\\t");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        case 0x2028: // line and paragraph separators break lines too
        case 0x2029:
        case 0x0085:
            escaped += QLatin1String("\\n");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString plainTextForItems(const std::vector<ActivityHolder::Item>& items)
{
    QStringList lines;
    for (const ActivityHolder::Item item : items) {
        if (!item) continue;
        QStringList fields{escapedForTabSeparatedLine(item->titleText()),
                           ZelmorDatabase::DurationFormatter::format(
                               ZelmorDatabase::DurationFormatter::Style::compact, item->duration())};
        if (const auto range = item->dateRange()) {
            const auto format = [](double seconds) {
                return ZelmorDatabase::dateTimeFromReferenceSeconds(seconds).toLocalTime().toString(
                    Qt::ISODate);
            };
            fields << format(range->startDate) + QLatin1Char('/') + format(range->endDate);
        }
        lines << fields.join(QLatin1Char('\t'));
    }
    if (lines.isEmpty()) return {};
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace ZelmorUI
