#pragma once

#include <QString>
#include <QVariant>

namespace platform::power {

// The platform's text of an assertion dictionary or of any value inside one, for
// diagnostic dumps, over as many lines as it takes:
//
//   {
//       "412" = (
//           {
//               "AssertLevel" = 255;
//               "AssertStartWhen" = 2024-05-01 09:30:00 +0000;
//               "ResourcesUsed" = (
//                   "audio-in"
//               );
//           }
//       );
//   }
//
// Maps list their entries in key order, each "key = value;"; lists their elements
// separated by ","; empty ones are "{}" and "()". Texts are always quoted, with
// quotes, backslashes and control characters escaped, so a value from another
// process cannot forge lines of the dump. Dates are UTC time stamps, Booleans
// true/false, a missing value null, data <hex>.
QString valueDescription(const QVariant& value);

} // namespace platform::power
