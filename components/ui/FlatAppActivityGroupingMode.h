#pragma once

#include "components/database/Application.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace ZelmorUI {

// The groupings of flat lists of application activities. The raw values are
// the case indexes the pages refer to, so they never change.
//
//   application (0): one row per application ("Firefox 2h 10m", "Terminal 45m")
//   title (1):       one row per window or document title ("Quarterly report.odt 1h")
//   keyword (2):     one row per word of the titles, without the ignored keywords
//                    and words shorter than three letters ("report 1h 20m")
//   location (3):    one row per web site or folder ("example.org 50m", "~/Projects 30m")
enum class FlatAppActivityGroupingMode : int {
    application = 0,
    title = 1,
    keyword = 2,
    location = 3,
};

// The title and textual form of a mode (the textual form names it in identifiers).
QString title(FlatAppActivityGroupingMode mode);
QString textualForm(FlatAppActivityGroupingMode mode);

// What one row of a flat application list stands for.
struct FlatAppActivityGroupingModeNodeType {
    enum class Kind { application, title, keyword, location, privateActivities };
    Kind kind = Kind::application;
    // application: the identifier; title, keyword, location: the text.
    QString value;
    // application: the stored application, when known.
    std::optional<ZelmorDatabase::Application> application;
    // application: the name to show (the identifier when empty).
    QString displayName;

    // The plain-string form (its length orders equal-duration rows in one review card).
    QString plainString() const;
    bool operator==(const FlatAppActivityGroupingModeNodeType& other) const
    {
        return kind == other.kind && value == other.value;
    }
};

inline size_t qHash(const FlatAppActivityGroupingModeNodeType& type, size_t seed = 0) noexcept
{
    return ::qHash(type.value, seed) ^ static_cast<size_t>(type.kind);
}

} // namespace ZelmorUI
