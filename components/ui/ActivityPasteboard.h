#pragma once

#include "components/database/Predicate.h"
#include "components/ui/ActivityType.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::ui {
class Pasteboard;
}

namespace ZelmorUI {

class ActivityListDisplayable;

// One recorded activity or time entry named on the pasteboard.
struct ActivityReference {
    ActivityType kind = ActivityType::applicationActivity;
    int64_t id = 0;
    bool operator==(const ActivityReference&) const = default;
};

// The formats rows of an activity list are copied and dragged in, and the strict
// reader of each. What lists write, every program (and every drop target of
// ours) can read:
// - "text/plain": one line per row, valid UTF-8;
// - "text/uri-list": the rows' documents and pages, absolute URLs;
// - "application/x-zelmor-activities": the activities and time entries behind the
//   rows, versioned JSON:
//   {"version":1,"activities":[{"kind":"applicationActivity","id":"12"},
//                              {"kind":"timeEntry","id":"7"}]}
//   (ids as decimal strings: JSON numbers lose 64-bit ids);
// - "application/x-zelmor-predicate": a rule matching the rows, in the store's
//   predicate JSON.
// A reader refuses as a whole anything above maximumSize, of another version or
// malformed: a drop from another program is taken whole or not at all.
class ActivityPasteboard {
public:
    static const QString activitiesType;
    static const QString predicateType;
    static constexpr int formatVersion = 1;
    // One limit for every format: a year of activities (some 400,000, ~45 bytes
    // each in the activities format) fits under it.
    static constexpr qsizetype maximumSize = 32 * 1024 * 1024;

    // Registers the two formats (and the application's source marker) with the
    // pasteboard and gives the standard text and URL formats the same limit;
    // idempotent, and done by every writer and reader.
    static void registerTypes();

    static QByteArray encodeActivities(const std::vector<ActivityReference>& activities);
    static std::optional<std::vector<ActivityReference>> readActivities(const QByteArray& bytes);

    static QByteArray encodePredicate(const ZelmorDatabase::Predicate& predicate);
    static std::optional<ZelmorDatabase::Predicate> readPredicate(const QByteArray& bytes);

    static std::optional<QString> readPlainText(const QByteArray& bytes);
    static std::optional<QList<QUrl>> readUrlList(const QByteArray& bytes);

    // What one copy or drag carries; empty parts are not written.
    struct Contents {
        QString text;
        QList<QUrl> urls;
        std::vector<ActivityReference> activities;
        std::optional<ZelmorDatabase::Predicate> predicate;
    };
    // Adds the non-empty parts to the pasteboard (a part that would pass the limit
    // is left out and logged); true when any part was written.
    static bool write(const Contents& contents, platform::ui::Pasteboard& pasteboard);
    // The parts present and well-formed; each malformed one is left empty.
    static Contents read(const platform::ui::Pasteboard& pasteboard);

    // What rows of a list carry: their lines, the addresses and documents of their
    // activities (never of private ones), the activities and time entries behind
    // them and one rule matching what their rules match.
    static Contents contentsForItems(const std::vector<const ActivityListDisplayable*>& items);
    // Writes them; false when nothing was written. Both holders write rows so.
    static bool writeItems(const std::vector<const ActivityListDisplayable*>& items,
                           platform::ui::Pasteboard& pasteboard);
};

} // namespace ZelmorUI
