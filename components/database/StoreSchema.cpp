#include "components/database/StoreSchema.h"

namespace ZelmorDatabase::StoreSchema {

namespace {

const QList<QList<QString>>& migrations()
{
    static const QList<QList<QString>> all{
        // 1: the first layout.
        {
            QStringLiteral("CREATE TABLE metadata (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID"),
            QStringLiteral("CREATE TABLE devices ("
                           " id INTEGER PRIMARY KEY,"
                           " uuid TEXT NOT NULL UNIQUE,"
                           " name TEXT NOT NULL,"
                           " created_at REAL NOT NULL)"),
            QStringLiteral("CREATE TABLE team_memberships ("
                           " id INTEGER PRIMARY KEY,"
                           " uuid TEXT NOT NULL UNIQUE,"
                           " team_uuid TEXT NOT NULL,"
                           " team_name TEXT NOT NULL,"
                           " role TEXT,"
                           " permissions INTEGER NOT NULL DEFAULT 0,"
                           " shared_operations INTEGER NOT NULL DEFAULT 0,"
                           " created_at REAL NOT NULL,"
                           " deleted_at REAL)"),
            QStringLiteral("CREATE TABLE projects ("
                           " id INTEGER PRIMARY KEY,"
                           " uuid TEXT NOT NULL UNIQUE,"
                           " membership_id INTEGER REFERENCES team_memberships(id),"
                           " parent_id INTEGER REFERENCES projects(id),"
                           " sort_order INTEGER NOT NULL DEFAULT 0,"
                           " title TEXT NOT NULL,"
                           " color TEXT NOT NULL DEFAULT '',"
                           " productivity_score REAL NOT NULL DEFAULT 0,"
                           " is_archived INTEGER NOT NULL DEFAULT 0,"
                           " is_sample INTEGER NOT NULL DEFAULT 0,"
                           " predicate TEXT,"
                           " rule_list_position INTEGER NOT NULL DEFAULT 0,"
                           " property_bag TEXT,"
                           " created_at REAL NOT NULL,"
                           " modified_at REAL NOT NULL,"
                           " deleted_at REAL,"
                           " CHECK (parent_id IS NULL OR parent_id <> id))"),
            QStringLiteral("CREATE INDEX projects_parent ON projects(parent_id)"),
            QStringLiteral("CREATE TABLE filters ("
                           " id INTEGER PRIMARY KEY,"
                           " uuid TEXT NOT NULL UNIQUE,"
                           " parent_id INTEGER REFERENCES filters(id),"
                           " sort_order INTEGER NOT NULL DEFAULT 0,"
                           " title TEXT NOT NULL,"
                           " predicate TEXT,"
                           " is_sample INTEGER NOT NULL DEFAULT 0,"
                           " property_bag TEXT,"
                           " created_at REAL NOT NULL,"
                           " modified_at REAL NOT NULL,"
                           " deleted_at REAL,"
                           " CHECK (parent_id IS NULL OR parent_id <> id))"),
            QStringLiteral("CREATE TABLE app_activities ("
                           " id INTEGER PRIMARY KEY,"
                           " start_date REAL NOT NULL,"
                           " end_date REAL NOT NULL,"
                           " bundle_identifier TEXT NOT NULL,"
                           " application_name TEXT,"
                           " window_title TEXT,"
                           " path TEXT,"
                           " document_title TEXT,"
                           " path_components TEXT,"
                           " is_private INTEGER NOT NULL DEFAULT 0,"
                           " device_id INTEGER REFERENCES devices(id),"
                           " project_id INTEGER REFERENCES projects(id) ON DELETE SET NULL,"
                           " is_sample INTEGER NOT NULL DEFAULT 0,"
                           " CHECK (end_date >= start_date))"),
            QStringLiteral("CREATE INDEX app_activities_start ON app_activities(start_date)"),
            QStringLiteral("CREATE INDEX app_activities_project ON app_activities(project_id)"),
            QStringLiteral("CREATE TABLE task_activities ("
                           " id INTEGER PRIMARY KEY,"
                           " uuid TEXT NOT NULL UNIQUE,"
                           " start_date REAL NOT NULL,"
                           " end_date REAL,"
                           " title TEXT,"
                           " notes TEXT,"
                           " project_id INTEGER REFERENCES projects(id) ON DELETE SET NULL,"
                           " device_id INTEGER REFERENCES devices(id),"
                           " suggestion_source TEXT,"
                           " meeting_app TEXT,"
                           " meeting_service TEXT,"
                           " meeting_title TEXT,"
                           " calendar_title TEXT,"
                           " calendar_item_external_identifier TEXT,"
                           " is_sample INTEGER NOT NULL DEFAULT 0,"
                           " created_at REAL NOT NULL,"
                           " modified_at REAL NOT NULL,"
                           " deleted_at REAL,"
                           " CHECK (end_date IS NULL OR end_date >= start_date))"),
            QStringLiteral("CREATE INDEX task_activities_start ON task_activities(start_date)"),
            QStringLiteral("CREATE TABLE integrations ("
                           " id INTEGER PRIMARY KEY,"
                           " uuid TEXT NOT NULL UNIQUE,"
                           " descriptor_identifier TEXT NOT NULL,"
                           " match_key TEXT NOT NULL DEFAULT '',"
                           " version INTEGER NOT NULL DEFAULT 1,"
                           " title TEXT NOT NULL DEFAULT '',"
                           " web_app_url TEXT,"
                           " configuration TEXT,"
                           " is_sample INTEGER NOT NULL DEFAULT 0,"
                           " created_at REAL NOT NULL,"
                           " modified_at REAL NOT NULL,"
                           " deleted_at REAL)"),
            // The longest application activity bounds the date-range readers' index
            // scan: whatever overlaps [s, e) starts at or after s minus that length.
            // The triggers keep it right whoever writes the rows.
            QStringLiteral("INSERT INTO metadata (key, value) VALUES ('appActivitiesMaxDuration', 0.0)"),
            QStringLiteral("CREATE TRIGGER app_activities_extent_insert AFTER INSERT ON app_activities"
                           " WHEN NEW.end_date - NEW.start_date >"
                           "  (SELECT value FROM metadata WHERE key = 'appActivitiesMaxDuration')"
                           " BEGIN UPDATE metadata SET value = NEW.end_date - NEW.start_date"
                           "  WHERE key = 'appActivitiesMaxDuration'; END"),
            QStringLiteral("CREATE TRIGGER app_activities_extent_update"
                           " AFTER UPDATE OF start_date, end_date ON app_activities"
                           " WHEN NEW.end_date - NEW.start_date >"
                           "  (SELECT value FROM metadata WHERE key = 'appActivitiesMaxDuration')"
                           " BEGIN UPDATE metadata SET value = NEW.end_date - NEW.start_date"
                           "  WHERE key = 'appActivitiesMaxDuration'; END"),
            QStringLiteral("PRAGMA application_id = %1").arg(kApplicationID),
        },
        // 2: applications as rows of their own, who assigned an activity's project,
        // team permissions as cases, integration projects, dense rule lists.
        {
            // Ids stay within 32 bits: charts and lists key colours and rows by them.
            QStringLiteral("CREATE TABLE applications ("
                           " id INTEGER PRIMARY KEY CHECK (id BETWEEN 1 AND 2147483647),"
                           " identifier TEXT NOT NULL UNIQUE,"
                           " name TEXT,"
                           " executable TEXT,"
                           " color TEXT)"),
            QStringLiteral("INSERT INTO applications (identifier, name)"
                           " SELECT bundle_identifier, max(application_name) FROM app_activities"
                           " GROUP BY bundle_identifier ORDER BY min(id)"),
            QStringLiteral("ALTER TABLE app_activities ADD COLUMN application_id INTEGER"
                           " REFERENCES applications(id)"),
            // 0: no project, 1: a rule chose it, 2: the user did.
            QStringLiteral("ALTER TABLE app_activities ADD COLUMN project_set_by INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("UPDATE app_activities SET"
                           " application_id = (SELECT a.id FROM applications a"
                           "  WHERE a.identifier = app_activities.bundle_identifier),"
                           " project_set_by = CASE WHEN project_id IS NULL THEN 0 ELSE 2 END"),
            QStringLiteral("CREATE INDEX app_activities_application ON app_activities(application_id)"),
            // Finds the few sample rows (or their absence) without a scan.
            QStringLiteral("CREATE INDEX app_activities_sample ON app_activities(is_sample) WHERE is_sample = 1"),
            // Every writer (an older tracker too) gets its application row without knowing of it.
            QStringLiteral("CREATE TRIGGER app_activities_application_insert AFTER INSERT ON app_activities"
                           " WHEN NEW.application_id IS NULL"
                           " BEGIN"
                           "  INSERT OR IGNORE INTO applications (identifier, name)"
                           "   VALUES (NEW.bundle_identifier, NEW.application_name);"
                           "  UPDATE app_activities SET application_id ="
                           "   (SELECT id FROM applications WHERE identifier = NEW.bundle_identifier)"
                           "   WHERE id = NEW.id;"
                           " END"),
            // Permission cases are stored as bit (1 << case); the first layout kept
            // modifying projects, time entries and members in bits 0, 1 and 2, which
            // are the cases 1, 2 and 3.
            QStringLiteral("UPDATE team_memberships SET permissions = permissions * 2"),
            QStringLiteral("CREATE TABLE integration_projects ("
                           " id INTEGER PRIMARY KEY,"
                           " integration_id INTEGER NOT NULL REFERENCES integrations(id) ON DELETE CASCADE,"
                           " external_identifier TEXT NOT NULL,"
                           " title TEXT NOT NULL DEFAULT '',"
                           " is_hidden INTEGER NOT NULL DEFAULT 0,"
                           " UNIQUE (integration_id, external_identifier))"),
            // Rule lists are dense, 0 ... n-1 per space, in their former order.
            QStringLiteral("UPDATE projects SET rule_list_position = ranked.position FROM"
                           " (SELECT id, row_number() OVER (PARTITION BY membership_id"
                           "   ORDER BY rule_list_position, id) - 1 AS position"
                           "  FROM projects WHERE deleted_at IS NULL) AS ranked"
                           " WHERE ranked.id = projects.id"),
            QStringLiteral("CREATE INDEX projects_space ON projects(membership_id, rule_list_position)"),
            // Bumped by every change of projects, in any process: cached rule sets
            // know when they are stale.
            QStringLiteral("INSERT INTO metadata (key, value) VALUES ('projectsRevision', 0)"),
            QStringLiteral("CREATE TRIGGER projects_revision_insert AFTER INSERT ON projects BEGIN"
                           " UPDATE metadata SET value = value + 1 WHERE key = 'projectsRevision'; END"),
            QStringLiteral("CREATE TRIGGER projects_revision_update AFTER UPDATE ON projects BEGIN"
                           " UPDATE metadata SET value = value + 1 WHERE key = 'projectsRevision'; END"),
            QStringLiteral("CREATE TRIGGER projects_revision_delete AFTER DELETE ON projects BEGIN"
                           " UPDATE metadata SET value = value + 1 WHERE key = 'projectsRevision'; END"),
        },
    };
    return all;
}

} // namespace

int currentVersion()
{
    return int(migrations().size());
}

const QList<QString>& migration(int version)
{
    return migrations().at(version - 1);
}

} // namespace ZelmorDatabase::StoreSchema
