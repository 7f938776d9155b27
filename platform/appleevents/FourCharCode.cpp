#include "platform/appleevents/FourCharCode.h"

namespace platform::appleevents {

QString fourCharCodeToString(FourCharCode code)
{
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += QChar(char16_t((code >> shift) & 0xff));
    return text;
}

std::optional<FourCharCode> fourCharCodeFromString(const QString& text)
{
    if (text.size() != 4) return std::nullopt;
    FourCharCode code = 0;
    for (const QChar c : text) {
        if (c.unicode() > 0xff) return std::nullopt;
        code = (code << 8) | c.unicode();
    }
    return code;
}

} // namespace platform::appleevents
