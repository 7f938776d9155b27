#pragma once

#include "platform/appleevents/AppleEvent.h"

#include <QByteArray>

#include <optional>

namespace platform::appleevents {

// The CBOR form in which events and replies travel over the session bus to
// applications that offer our scripting interface. Decoding checks every type
// and gives no value for anything malformed.
//
// value:     null (missing) | bool | number | text | array of values
//            | {"record": [[term, value], ...]} | {"object": [step, ...]}
// term:      {"name": text, "code": "4cc"} (either may be left out)
// step:      {"form": "index"|"last"|"name"|"every"|"property", "term": term,
//             "index": integer (index), "name": text (name)}
// event:     {"class": "4cc", "id": "4cc", "direct": value (optional)}
// reply:     {"error": integer} | {"result": value}
namespace coding {

QByteArray encodeEvent(const AppleEvent& event);
std::optional<AppleEvent> decodeEvent(const QByteArray& data);
QByteArray encodeReply(const Reply& reply);
std::optional<Reply> decodeReply(const QByteArray& data);

} // namespace coding

} // namespace platform::appleevents
