#pragma once

#include <QString>

namespace ZelmorDatabase {

// The text without the characters that take up no room and show nothing:
// control characters (Unicode Cc) other than tab and line feed, and format
// characters (Cf: direction marks, zero-width spaces, the byte-order mark, soft
// hyphens...). Application names carry such marks, which would make a name
// differ from the same name in a window title. Kept: the zero-width joiner
// and the tag characters, which are parts of emoji sequences that show.
QString removingInvisibleControlCharacters(const QString& text);

// What separates the components of a path shown to the user ("Work › Inbox").
const QString& visualPathComponentDelimiter();

}  // namespace ZelmorDatabase
