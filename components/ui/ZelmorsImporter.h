#pragma once

#include "components/database/DatabaseMutator.h"

#include <QString>

namespace ZelmorUI {

// Imports a ".zelmorsbackup" file (a backup the store wrote) into the store of
// `mutator`. The file is outside input: it must be a regular file (no link) of
// limited size, an activity store that passes its integrity check, with a known
// backup format and a version this program reads. It is opened read-only and
// immutable; its rows are copied with bound parameters under new ids, and what
// the store already holds (the same uuids, the same recorded spans) is skipped,
// so a second import adds nothing. Throws StoreError; the caller's mutation then
// rolls back whole.
class ZelmorsImporter {
public:
    static constexpr qint64 kMaxPackageSize = qint64(8) * 1024 * 1024 * 1024;

    struct Counts {
        int projects = 0;
        int filters = 0;
        int appActivities = 0;
        int taskActivities = 0;
    };

    static Counts importFromPackage(ZelmorDatabase::DatabaseMutator& mutator, const QString& path);
};

} // namespace ZelmorUI
