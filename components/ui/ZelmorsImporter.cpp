#include "components/ui/ZelmorsImporter.h"

#include "components/database/EntityRows.h"
#include "components/database/Predicate.h"
#include "components/database/StoreError.h"
#include "components/database/StoreSchema.h"

#include "platform/foundation/Log.h"

#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <memory>
#include <optional>
#include <set>

namespace ZelmorUI {

using ZelmorDatabase::AppActivity;
using ZelmorDatabase::DatabaseMutator;
using ZelmorDatabase::ProjectSetBy;
using ZelmorDatabase::StoreError;
namespace rows = ZelmorDatabase::rows;
namespace StoreSchema = ZelmorDatabase::StoreSchema;

namespace {

StoreError notImportable(const QString& path, const QString& detail)
{
    return StoreError(
        StoreError::Kind::importFailed,
        QCoreApplication::translate("ZelmorsImporter",
                                    "“%1” is not a Zelmors backup that this version of Zelmor can "
                                    "import. Nothing has been imported.",
                                    "Error message when a backup file cannot be imported; %1 is the "
                                    "file's name.")
            .arg(QFileInfo(path).fileName()),
        detail);
}

int64_t intValue(SQLite::Database& source, const char* sql)
{
    SQLite::Statement s(source, sql);
    return s.executeStep() ? s.getColumn(0).getInt64() : 0;
}

// Opens the file as it is: read-only, immutable (no journal, no lock, no
// write), through a URI whose path is percent-encoded so that no character of
// the name can add a parameter.
std::unique_ptr<SQLite::Database> openPackage(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) throw notImportable(path, QStringLiteral("no such file"));
    if (info.isSymLink()) throw notImportable(path, QStringLiteral("a symbolic link"));
    if (!info.isFile()) throw notImportable(path, QStringLiteral("not a regular file"));
    if (info.size() > ZelmorsImporter::kMaxPackageSize)
        throw notImportable(path, QStringLiteral("%1 bytes, more than the %2 an import reads")
                                      .arg(info.size())
                                      .arg(ZelmorsImporter::kMaxPackageSize));
    const QByteArray uri =
        "file:" + QUrl::toPercentEncoding(info.absoluteFilePath(), "/") + "?mode=ro&immutable=1";
    std::unique_ptr<SQLite::Database> source;
    try {
        source =
            std::make_unique<SQLite::Database>(uri.toStdString(), SQLite::OPEN_READONLY | SQLite::OPEN_URI);
        // No extension, trigger or view of the file may run code in our process.
        sqlite3_db_config(source->getHandle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(source->getHandle(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        if (intValue(*source, "PRAGMA application_id") != StoreSchema::kApplicationID)
            throw notImportable(path, QStringLiteral("not an activity store"));
        const int64_t version = intValue(*source, "PRAGMA user_version");
        if (version < 2 || version > StoreSchema::currentVersion())
            throw notImportable(path, QStringLiteral("store version %1, this version imports 2 to %2")
                                          .arg(version)
                                          .arg(StoreSchema::currentVersion()));
        SQLite::Statement format(*source, "SELECT format, version FROM zelmors_backup");
        if (!format.executeStep() ||
            rows::text(format.getColumn(0)) != QLatin1String(StoreSchema::kBackupFormat) ||
            format.getColumn(1).getInt64() < 1 ||
            format.getColumn(1).getInt64() > StoreSchema::kBackupFormatVersion)
            throw notImportable(path, QStringLiteral("unknown backup format or version"));
        SQLite::Statement check(*source, "PRAGMA quick_check");
        if (!check.executeStep() || rows::text(check.getColumn(0)) != QLatin1String("ok"))
            throw notImportable(path, QStringLiteral("the file fails its integrity check"));
    } catch (const SQLite::Exception& e) {
        throw notImportable(path, QString::fromUtf8(e.what()));
    }
    return source;
}

// Finds a row of the target by its uuid.
std::optional<int64_t> idByUUID(DatabaseMutator& m, const char* sql, const QString& uuid)
{
    auto& s = m.statement(sql);
    rows::bindText(s, 1, uuid);
    if (!s.executeStep()) return std::nullopt;
    const int64_t id = s.getColumn(0).getInt64();
    s.reset();
    return id;
}

std::optional<int64_t> mapped(const QHash<int64_t, int64_t>& map, const std::optional<int64_t>& id)
{
    if (!id || !map.contains(*id)) return std::nullopt;
    return map.value(*id);
}

} // namespace

ZelmorsImporter::Counts ZelmorsImporter::importFromPackage(DatabaseMutator& m, const QString& path)
{
    m.disableUndo();
    const std::unique_ptr<SQLite::Database> source = openPackage(path);
    Counts counts;
    try {
        QHash<int64_t, int64_t> devices;
        {
            SQLite::Statement s(*source, "SELECT id, uuid, name, created_at FROM devices");
            while (s.executeStep()) {
                const QString uuid = rows::text(s.getColumn(1));
                auto id = idByUUID(m, "SELECT id FROM devices WHERE uuid = ?", uuid);
                if (!id) {
                    auto& insert =
                        m.statement("INSERT INTO devices (uuid, name, created_at) VALUES (?, ?, ?)");
                    rows::bindText(insert, 1, uuid);
                    rows::bindText(insert, 2, rows::text(s.getColumn(2)));
                    insert.bind(3, s.getColumn(3).getDouble());
                    insert.exec();
                    id = m.connection().getLastInsertRowid();
                }
                devices.insert(s.getColumn(0).getInt64(), *id);
            }
        }

        // Memberships come from the team service; a backup only maps onto those
        // this store knows.
        QHash<int64_t, int64_t> memberships;
        {
            SQLite::Statement s(*source, "SELECT id, uuid FROM team_memberships");
            while (s.executeStep())
                if (const auto id = idByUUID(m, "SELECT id FROM team_memberships WHERE uuid = ?",
                                             rows::text(s.getColumn(1))))
                    memberships.insert(s.getColumn(0).getInt64(), *id);
        }

        // Parents before children.
        QHash<int64_t, int64_t> projects;
        std::set<std::optional<int64_t>> spaces;
        {
            static const std::string sql =
                std::string(
                    "WITH RECURSIVE tree(id, depth) AS (SELECT id, 0 FROM projects WHERE parent_id IS NULL"
                    " UNION ALL SELECT p.id, t.depth + 1 FROM projects p JOIN tree t ON p.parent_id = t.id"
                    "  WHERE t.depth < 1000)"
                    " SELECT ") +
                rows::kProjectColumns +
                " FROM projects JOIN tree USING (id) WHERE deleted_at IS NULL ORDER BY tree.depth, "
                "sort_order, id";
            SQLite::Statement s(*source, sql);
            while (s.executeStep()) {
                ZelmorDatabase::Project p = rows::project(s);
                if (const auto existing = idByUUID(m, "SELECT id FROM projects WHERE uuid = ?", p.uuid)) {
                    projects.insert(p.id, *existing);
                    continue;
                }
                const std::optional<int64_t> membership = mapped(memberships, p.membershipID);
                if (p.membershipID && !membership) continue; // a team this store does not belong to
                if (p.parentID && !projects.contains(*p.parentID)) continue;
                try {
                    m.requireProjectPermission(membership);
                } catch (const StoreError&) {
                    continue; // a team project the user may not create
                }
                if (p.predicate && ZelmorDatabase::predicateRuleCount(p.predicate) == 0) {
                    qCWarning(lcZelmor) << "Imported project" << p.uuid << "loses a rule that does not parse";
                    p.predicate.reset();
                }
                ZelmorDatabase::PropertyBagFieldValuePairs bag;
                for (auto it = p.propertyBag.begin(); it != p.propertyBag.end(); ++it)
                    bag.append({it.key(), it.value()});
                const auto inserted =
                    m.insertProject(membership, p.title, mapped(projects, p.parentID), p.color,
                                    p.productivityScore, p.isSample, p.predicate, bag);
                auto& keep =
                    m.statement("UPDATE projects SET uuid = ?, is_archived = ?, created_at = ? WHERE id = ?");
                rows::bindText(keep, 1, p.uuid);
                keep.bind(2, p.isArchived ? 1 : 0);
                keep.bind(3, p.createdAt);
                keep.bind(4, inserted.id);
                keep.exec();
                projects.insert(p.id, inserted.id);
                spaces.insert(membership);
                ++counts.projects;
            }
        }

        {
            static const std::string sql = std::string("SELECT ") + rows::kFilterColumns +
                                           " FROM filters WHERE deleted_at IS NULL ORDER BY id";
            SQLite::Statement s(*source, sql);
            while (s.executeStep()) {
                const ZelmorDatabase::Filter f = rows::filter(s);
                if (idByUUID(m, "SELECT id FROM filters WHERE uuid = ?", f.uuid)) continue;
                const std::optional<QString> predicate =
                    ZelmorDatabase::predicateRuleCount(f.predicate) > 0 ? f.predicate : std::nullopt;
                ZelmorDatabase::PropertyBagFieldValuePairs bag;
                for (auto it = f.propertyBag.begin(); it != f.propertyBag.end(); ++it)
                    bag.append({it.key(), it.value()});
                const auto inserted = m.insertFilter(f.title, predicate, f.isSample, bag);
                auto& keep = m.statement("UPDATE filters SET uuid = ? WHERE id = ?");
                rows::bindText(keep, 1, f.uuid);
                keep.bind(2, inserted.id);
                keep.exec();
                ++counts.filters;
            }
        }

        {
            static const std::string sql = std::string("SELECT ") + rows::kTaskActivityColumns +
                                           " FROM task_activities WHERE deleted_at IS NULL ORDER BY id";
            SQLite::Statement s(*source, sql);
            while (s.executeStep()) {
                ZelmorDatabase::TaskActivity t = rows::taskActivity(s);
                if (idByUUID(m, "SELECT id FROM task_activities WHERE uuid = ?", t.uuid)) continue;
                t.projectID = mapped(projects, t.projectID);
                t.deviceID = mapped(devices, t.deviceID);
                m.insertTaskActivity(t);
                ++counts.taskActivities;
            }
        }

        {
            // A recorded span is the same activity when device, times and application agree.
            static const std::string sql = std::string("SELECT ") + rows::kAppActivityColumns +
                                           " FROM app_activities ORDER BY start_date, id";
            SQLite::Statement s(*source, sql);
            while (s.executeStep()) {
                AppActivity a = rows::appActivity(s);
                a.deviceID = mapped(devices, a.deviceID);
                auto& exists =
                    m.statement("SELECT 1 FROM app_activities WHERE start_date = ? AND end_date = ?"
                                " AND device_id IS ? AND bundle_identifier = ?");
                exists.bind(1, a.startDate);
                exists.bind(2, a.endDate);
                rows::bindOptional(exists, 3, a.deviceID);
                rows::bindText(exists, 4, a.bundleIdentifier);
                const bool known = exists.executeStep();
                exists.reset();
                if (known) continue;
                const bool hadProject = a.projectID.has_value();
                a.projectID = mapped(projects, a.projectID);
                if (!a.projectID) a.projectSetBy = ProjectSetBy::none;
                // An assignment whose project did not come along is left to the rules.
                if (hadProject && !a.projectID) a.projectSetBy = ProjectSetBy::none;
                a.applicationID.reset();
                m.insertAppActivity(a);
                ++counts.appActivities;
            }
        }
    } catch (const SQLite::Exception& e) {
        throw notImportable(path, QString::fromUtf8(e.what()));
    }
    return counts;
}

} // namespace ZelmorUI
