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
    };
    return all;
}

}  // namespace

int currentVersion()
{
    return int(migrations().size());
}

const QList<QString>& migration(int version)
{
    return migrations().at(version - 1);
}

}  // namespace ZelmorDatabase::StoreSchema
