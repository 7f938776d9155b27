#include "components/database/DatabaseMutator.h"

#include "components/database/EntityRows.h"
#include "components/database/StoreError.h"
#include "components/database/StoreSchema.h"

#include <QJsonObject>
#include <QSysInfo>
#include <QUuid>

namespace ZelmorDatabase {

namespace {

QString newUUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QJsonObject propertyBag(const PropertyBagFieldValuePairs& pairs)
{
    QJsonObject bag;
    for (const auto& [field, value] : pairs)
        bag.insert(field, value);
    return bag;
}

}  // namespace

SQLite::Statement& StatementCache::statement(const char* sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(sql, std::make_unique<SQLite::Statement>(m_connection, sql)).first;
    SQLite::Statement& statement = *it->second;
    statement.reset();
    statement.clearBindings();
    return statement;
}

void StatementCache::resetAll()
{
    for (auto& [sql, statement] : m_statements) {
        try {
            statement->reset();
        } catch (const SQLite::Exception&) {
            // reset() reports the statement's last error again; nothing to do.
        }
    }
}

DatabaseMutator::DatabaseMutator(SQLite::Database& connection, StatementCache& statements, double now)
    : m_connection(connection), m_statements(statements), m_now(now)
{
}

int64_t DatabaseMutator::insertAppActivity(const AppActivity& a)
{
    if (!(a.endDate >= a.startDate))
        throw StoreError::invalidValue(QStringLiteral("an activity ends before it starts"));
    auto& s =
        statement("INSERT INTO app_activities (start_date, end_date, bundle_identifier, application_name,"
                  " window_title, path, document_title, path_components, is_private, device_id,"
                  " project_id, is_sample) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    s.bind(1, a.startDate);
    s.bind(2, a.endDate);
    rows::bindText(s, 3, a.bundleIdentifier);
    rows::bindOptional(s, 4, a.applicationName);
    rows::bindOptional(s, 5, a.windowTitle);
    rows::bindOptional(s, 6, a.path);
    rows::bindOptional(s, 7, a.documentTitle);
    rows::bindList(s, 8, a.pathComponents);
    s.bind(9, a.isPrivate ? 1 : 0);
    rows::bindOptional(s, 10, a.deviceID);
    rows::bindOptional(s, 11, a.projectID);
    s.bind(12, a.isSample ? 1 : 0);
    s.exec();
    return m_connection.getLastInsertRowid();
}

TaskActivity DatabaseMutator::insertTaskActivity(const TaskActivity& entry)
{
    if (entry.endDate && !(*entry.endDate >= entry.startDate))
        throw StoreError::invalidValue(QStringLiteral("a time entry ends before it starts"));
    TaskActivity t = entry;
    if (t.uuid.isEmpty()) t.uuid = newUUID();
    t.createdAt = m_now;
    t.modifiedAt = m_now;
    auto& s =
        statement("INSERT INTO task_activities (uuid, start_date, end_date, title, notes, project_id,"
                  " device_id, suggestion_source, meeting_app, meeting_service, meeting_title,"
                  " calendar_title, calendar_item_external_identifier, is_sample, created_at,"
                  " modified_at, deleted_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    rows::bindText(s, 1, t.uuid);
    s.bind(2, t.startDate);
    rows::bindOptional(s, 3, t.endDate);
    rows::bindOptional(s, 4, t.title);
    rows::bindOptional(s, 5, t.notes);
    rows::bindOptional(s, 6, t.projectID);
    rows::bindOptional(s, 7, t.deviceID);
    const auto& p = t.provenanceMetadata;
    rows::bindOptional(
        s, 8, p.suggestionSource ? std::optional<QString>(p.suggestionSource->rawValue) : std::nullopt);
    rows::bindOptional(s, 9, p.meetingApp);
    rows::bindOptional(s, 10, p.meetingService);
    rows::bindOptional(s, 11, p.meetingTitle);
    rows::bindOptional(s, 12, p.calendarTitle);
    rows::bindOptional(s, 13, p.calendarItemExternalIdentifier);
    s.bind(14, t.isSample ? 1 : 0);
    s.bind(15, t.createdAt);
    s.bind(16, t.modifiedAt);
    rows::bindOptional(s, 17, t.deletedAt);
    s.exec();
    t.id = m_connection.getLastInsertRowid();
    return t;
}

std::optional<TaskActivity> DatabaseMutator::taskActivity(int64_t id)
{
    static const std::string sql =
        std::string("SELECT ") + rows::kTaskActivityColumns + " FROM task_activities WHERE id = ?";
    auto& s = statement(sql.c_str());
    s.bind(1, id);
    if (!s.executeStep()) return std::nullopt;
    TaskActivity result = rows::taskActivity(s);
    s.reset();
    return result;
}

Project DatabaseMutator::insertProject(std::optional<int64_t> membershipID, const QString& title,
                                       std::optional<int64_t> parentID, const QString& color,
                                       double productivityScore, bool isSample,
                                       const std::optional<QString>& predicate,
                                       const PropertyBagFieldValuePairs& propertyBagFieldValuePairs)
{
    if (parentID) {
        const auto parent = project(*parentID);
        if (!parent || parent->deletedAt)
            throw StoreError::invalidValue(QStringLiteral("the parent project does not exist"));
    }
    auto& order = statement("SELECT COALESCE(MAX(sort_order) + 1, 0) FROM projects WHERE parent_id IS ?"
                            " AND membership_id IS ?");
    rows::bindOptional(order, 1, parentID);
    rows::bindOptional(order, 2, membershipID);
    order.executeStep();
    const int64_t sortOrder = order.getColumn(0).getInt64();
    order.reset();

    auto& s = statement("INSERT INTO projects (uuid, membership_id, parent_id, sort_order, title, color,"
                        " productivity_score, is_sample, predicate, property_bag, created_at, modified_at)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    rows::bindText(s, 1, newUUID());
    rows::bindOptional(s, 2, membershipID);
    rows::bindOptional(s, 3, parentID);
    s.bind(4, sortOrder);
    rows::bindText(s, 5, title);
    rows::bindText(s, 6, color);
    s.bind(7, productivityScore);
    s.bind(8, isSample ? 1 : 0);
    rows::bindOptional(s, 9, predicate);
    rows::bindJson(s, 10, propertyBag(propertyBagFieldValuePairs));
    s.bind(11, m_now);
    s.bind(12, m_now);
    s.exec();
    return *project(m_connection.getLastInsertRowid());
}

std::optional<Project> DatabaseMutator::project(int64_t id)
{
    static const std::string sql =
        std::string("SELECT ") + rows::kProjectColumns + " FROM projects WHERE id = ?";
    auto& s = statement(sql.c_str());
    s.bind(1, id);
    if (!s.executeStep()) return std::nullopt;
    Project result = rows::project(s);
    s.reset();
    return result;
}

Filter DatabaseMutator::insertFilter(const QString& title, const std::optional<QString>& predicate,
                                     bool isSample,
                                     const PropertyBagFieldValuePairs& propertyBagFieldValuePairs)
{
    auto& order = statement("SELECT COALESCE(MAX(sort_order) + 1, 0) FROM filters WHERE parent_id IS NULL");
    order.executeStep();
    const int64_t sortOrder = order.getColumn(0).getInt64();
    order.reset();

    auto& s = statement("INSERT INTO filters (uuid, sort_order, title, predicate, is_sample, property_bag,"
                        " created_at, modified_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    rows::bindText(s, 1, newUUID());
    s.bind(2, sortOrder);
    rows::bindText(s, 3, title);
    rows::bindOptional(s, 4, predicate);
    s.bind(5, isSample ? 1 : 0);
    rows::bindJson(s, 6, propertyBag(propertyBagFieldValuePairs));
    s.bind(7, m_now);
    s.bind(8, m_now);
    s.exec();

    static const std::string sql =
        std::string("SELECT ") + rows::kFilterColumns + " FROM filters WHERE id = ?";
    auto& read = statement(sql.c_str());
    read.bind(1, m_connection.getLastInsertRowid());
    read.executeStep();
    Filter result = rows::filter(read);
    read.reset();
    return result;
}

TeamMembership DatabaseMutator::insertTeamMembership(const TeamMembership& membership)
{
    TeamMembership m = membership;
    if (m.uuid.isEmpty()) m.uuid = newUUID();
    m.createdAt = m_now;
    auto& s = statement("INSERT INTO team_memberships (uuid, team_uuid, team_name, role, permissions,"
                        " shared_operations, created_at, deleted_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    rows::bindText(s, 1, m.uuid);
    rows::bindText(s, 2, m.teamUUID);
    rows::bindText(s, 3, m.teamName);
    rows::bindOptional(s, 4, m.role);
    s.bind(5, m.permissions);
    s.bind(6, m.sharedOperations);
    s.bind(7, m.createdAt);
    rows::bindOptional(s, 8, m.deletedAt);
    s.exec();
    m.id = m_connection.getLastInsertRowid();
    return m;
}

Integration DatabaseMutator::insertIntegration(const Integration& integration)
{
    Integration i = integration;
    if (i.identifier.isEmpty()) i.identifier = newUUID();
    i.createdAt = m_now;
    i.modifiedAt = m_now;
    auto& s = statement("INSERT INTO integrations (uuid, descriptor_identifier, match_key, version, title,"
                        " web_app_url, configuration, is_sample, created_at, modified_at, deleted_at)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    rows::bindText(s, 1, i.identifier);
    rows::bindText(s, 2, i.descriptorIdentifier);
    rows::bindText(s, 3, i.matchKey);
    s.bind(4, i.version);
    rows::bindText(s, 5, i.title);
    rows::bindOptional(s, 6, i.webAppURL);
    rows::bindJson(s, 7, i.configuration);
    s.bind(8, i.isSample ? 1 : 0);
    s.bind(9, i.createdAt);
    s.bind(10, i.modifiedAt);
    rows::bindOptional(s, 11, i.deletedAt);
    s.exec();
    i.id = m_connection.getLastInsertRowid();
    return i;
}

Device DatabaseMutator::currentDevice()
{
    static const std::string sql =
        std::string("SELECT ") + rows::kDeviceColumns + " FROM devices WHERE id = ?";
    if (const auto stored = metadataValue(StoreSchema::kCurrentDeviceIDKey)) {
        auto& s = statement(sql.c_str());
        s.bind(1, int64_t(stored->toLongLong()));
        if (s.executeStep()) {
            Device device = rows::device(s);
            s.reset();
            return device;
        }
    }
    Device device;
    device.uuid = newUUID();
    device.name = QSysInfo::machineHostName();
    device.createdAt = m_now;
    auto& s = statement("INSERT INTO devices (uuid, name, created_at) VALUES (?, ?, ?)");
    rows::bindText(s, 1, device.uuid);
    rows::bindText(s, 2, device.name);
    s.bind(3, device.createdAt);
    s.exec();
    device.id = m_connection.getLastInsertRowid();
    setMetadataValue(StoreSchema::kCurrentDeviceIDKey, QString::number(device.id));
    return device;
}

bool DatabaseMutator::hasUserData()
{
    auto& s = statement("SELECT EXISTS (SELECT 1 FROM app_activities)"
                        " OR EXISTS (SELECT 1 FROM task_activities WHERE deleted_at IS NULL)"
                        " OR EXISTS (SELECT 1 FROM projects WHERE deleted_at IS NULL)"
                        " OR EXISTS (SELECT 1 FROM filters WHERE deleted_at IS NULL)");
    s.executeStep();
    const bool result = s.getColumn(0).getInt() != 0;
    s.reset();
    return result;
}

std::optional<QString> DatabaseMutator::metadataValue(const char* key)
{
    auto& s = statement("SELECT value FROM metadata WHERE key = ?");
    s.bind(1, key);
    if (!s.executeStep()) return std::nullopt;
    auto value = rows::optionalText(s.getColumn(0));
    s.reset();
    return value;
}

void DatabaseMutator::setMetadataValue(const char* key, const QString& value)
{
    auto& s = statement("INSERT INTO metadata (key, value) VALUES (?, ?)"
                        " ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    s.bind(1, key);
    rows::bindText(s, 2, value);
    s.exec();
}

}  // namespace ZelmorDatabase
