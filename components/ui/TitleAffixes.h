#pragma once

#include <QString>

#include <optional>

namespace ZelmorUI {

// A window title without a leading or trailing name (an application's, a site's)
// and the separator that joins it to the rest: "Weekly sync – Meet" with "Meet"
// gives "Weekly sync". Separators: " - ", " – ", " — ", " | ", " · ", " • ", ": ".
// A title that is the name alone gives none when alsoRemoveIfFullString is set,
// else the title; an empty result gives none. Surrounding white space is dropped.
std::optional<QString> removingTitlePrefixesAndSuffixes(const QString& title, const QString& prefixOrSuffix,
                                                        bool alsoRemoveIfFullString);

} // namespace ZelmorUI
