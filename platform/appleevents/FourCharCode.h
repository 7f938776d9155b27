#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace platform::appleevents {

// Four printable characters packed big-endian into 32 bits ('core', 'Gpat'), the
// way event classes, event ids, classes and properties are named.
using FourCharCode = quint32;

constexpr FourCharCode fourCharCode(const char (&text)[5])
{
    return (FourCharCode(quint8(text[0])) << 24) | (FourCharCode(quint8(text[1])) << 16) |
           (FourCharCode(quint8(text[2])) << 8) | FourCharCode(quint8(text[3]));
}

// "core" for 'core'.
QString fourCharCodeToString(FourCharCode code);
// The code of exactly four Latin-1 characters, or no value.
std::optional<FourCharCode> fourCharCodeFromString(const QString& text);

// The wildcard that stands for any event class or id.
inline constexpr FourCharCode typeWildCard = fourCharCode("****");

} // namespace platform::appleevents
