#include "components/ui/DateComponentGroupingMode.h"

#include <QTime>

namespace ZelmorUI {

QString labelForComponent(DateComponentGroupingMode mode, long long component, bool longLabel,
                          bool shouldUseAMPMHourFormat)
{
    const QLocale locale;
    switch (mode) {
    case DateComponentGroupingMode::hourOfDay: {
        if (component < 0 || component > 23) return {};
        const QTime hour(int(component), 0);
        if (shouldUseAMPMHourFormat)
            return locale.toString(hour, longLabel ? QStringLiteral("h:mm AP") : QStringLiteral("h AP"));
        return locale.toString(hour, longLabel ? QStringLiteral("HH:mm") : QStringLiteral("HH"));
    }
    case DateComponentGroupingMode::dayOfWeek:
        if (component < 1 || component > 7) return {};
        return locale.standaloneDayName(int(component),
                                        longLabel ? QLocale::LongFormat : QLocale::ShortFormat);
    }
    return {};
}

bool localeUsesAMPMHourFormat(const QLocale& locale)
{
    // Quoted literal text of the format does not count.
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('a') || c == QLatin1Char('A')))
            return true;
    }
    return false;
}

} // namespace ZelmorUI
