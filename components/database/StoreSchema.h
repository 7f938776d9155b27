#pragma once

#include <QList>
#include <QString>

namespace ZelmorDatabase {

// The store's layout, versioned in PRAGMA user_version. Migration n brings a
// store from version n-1 to n; each runs in one transaction, so a store is
// always at one version or the next, never between.
//
// Identity: every row has an INTEGER PRIMARY KEY `id` (the 64-bit identifier the
// rest of the program uses). Entities that leave this store (time entries,
// projects, filters, devices, team memberships, integrations) also carry a
// `uuid` text that never changes; recorded application activities, the bulk of
// the store, are identified globally by their device's uuid and their id.
//
// Dates are seconds since 2001-01-01 UTC (REAL); `deleted_at` marks a soft
// deletion (kept so a sync can pass it on).
namespace StoreSchema {

// 'ZLMR': tells our stores from other SQLite files.
constexpr int kApplicationID = 0x5A4C4D52;

int currentVersion();

// The statements of migration `version` (1-based), without the version bump.
const QList<QString>& migration(int version);

// A backup is a copy of the store with this table of one row: format and version.
inline constexpr const char* kBackupFormatTable = "zelmors_backup";
inline constexpr const char* kBackupFormat = "zelmorsbackup";
inline constexpr int kBackupFormatVersion = 1;

// Metadata keys.
inline constexpr const char* kAppActivitiesMaxDurationKey = "appActivitiesMaxDuration";
inline constexpr const char* kCurrentDeviceIDKey = "currentDeviceID";
inline constexpr const char* kSampleDataStateKey = "sampleDataState";
inline constexpr const char* kProjectsRevisionKey = "projectsRevision";

} // namespace StoreSchema

} // namespace ZelmorDatabase
