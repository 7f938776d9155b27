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

// A rule text the store accepts: one the parser reads.
void validatePredicate(const QString& text)
{
    try {
        Predicate::fromJSON(text);
    } catch (const PredicateError& e) {
        throw StoreError(StoreError::Kind::invalidValue, e.message(), e.detail());
    }
}

} // namespace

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

const RuleSet& StatementCache::ruleSet(int64_t revision)
{
    if (!m_ruleSet || m_ruleSetRevision != revision) {
        m_ruleSet = RuleSet::load(m_connection);
        m_ruleSetRevision = revision;
    }
    return *m_ruleSet;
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
    std::optional<int64_t> projectID = a.projectID;
    ProjectSetBy setBy = a.projectSetBy;
    if (projectID) {
        if (setBy == ProjectSetBy::none) setBy = ProjectSetBy::user;
    } else if (!a.isSample) {
        projectID = rules().firstMatch(a);
        setBy = projectID ? ProjectSetBy::rule : ProjectSetBy::none;
    } else {
        setBy = ProjectSetBy::none;
    }
    const int64_t application =
        a.applicationID.value_or(applicationID(a.bundleIdentifier, a.applicationName));
    auto& s =
        statement("INSERT INTO app_activities (start_date, end_date, bundle_identifier, application_name,"
                  " window_title, path, document_title, path_components, is_private, device_id,"
                  " project_id, is_sample, application_id, project_set_by)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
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
    rows::bindOptional(s, 11, projectID);
    s.bind(12, a.isSample ? 1 : 0);
    s.bind(13, application);
    s.bind(14, int(setBy));
    s.exec();
    return m_connection.getLastInsertRowid();
}

std::optional<AppActivity> DatabaseMutator::appActivity(int64_t id)
{
    static const std::string sql =
        std::string("SELECT ") + rows::kAppActivityColumns + " FROM app_activities WHERE id = ?";
    auto& s = statement(sql.c_str());
    s.bind(1, id);
    if (!s.executeStep()) return std::nullopt;
    AppActivity result = rows::appActivity(s);
    s.reset();
    return result;
}

int64_t DatabaseMutator::applicationID(const QString& identifier, const std::optional<QString>& name)
{
    auto& find = statement("SELECT id FROM applications WHERE identifier = ?");
    rows::bindText(find, 1, identifier);
    if (find.executeStep()) {
        const int64_t id = find.getColumn(0).getInt64();
        find.reset();
        return id;
    }
    find.reset();
    auto& insert = statement("INSERT INTO applications (identifier, name) VALUES (?, ?)");
    rows::bindText(insert, 1, identifier);
    rows::bindOptional(insert, 2, name);
    insert.exec();
    return m_connection.getLastInsertRowid();
}

const RuleSet& DatabaseMutator::rules()
{
    const auto revision = metadataValue(StoreSchema::kProjectsRevisionKey);
    return m_statements.ruleSet(revision ? revision->toLongLong() : 0);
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
        if (parent->membershipID != membershipID)
            throw StoreError::invalidValue(QStringLiteral("a sub-project belongs to its parent's space"));
    }
    requireProjectPermission(membershipID);
    if (predicate && !predicate->isEmpty()) validatePredicate(*predicate);
    auto& order = statement("SELECT COALESCE(MAX(sort_order) + 1, 0) FROM projects WHERE parent_id IS ?"
                            " AND membership_id IS ?");
    rows::bindOptional(order, 1, parentID);
    rows::bindOptional(order, 2, membershipID);
    order.executeStep();
    const int64_t sortOrder = order.getColumn(0).getInt64();
    order.reset();

    // A new project's rule is tried first in its space.
    auto& top = statement("SELECT count(*) FROM projects WHERE membership_id IS ? AND deleted_at IS NULL");
    rows::bindOptional(top, 1, membershipID);
    top.executeStep();
    const int64_t ruleListPosition = top.getColumn(0).getInt64();
    top.reset();

    auto& s = statement("INSERT INTO projects (uuid, membership_id, parent_id, sort_order, title, color,"
                        " productivity_score, is_sample, predicate, property_bag, created_at, modified_at,"
                        " rule_list_position) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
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
    s.bind(13, ruleListPosition);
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
    if (predicate && !predicate->isEmpty()) validatePredicate(*predicate);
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

// --- Assignments and rules ---

void DatabaseMutator::setProjectIDOfAppActivities(std::optional<int64_t> projectID,
                                                  const std::vector<int64_t>& ids)
{
    if (projectID) requireLiveProject(*projectID);
    auto& s = statement("UPDATE app_activities SET project_id = ?, project_set_by = ? WHERE id = ?");
    for (const int64_t id : ids) {
        s.reset();
        s.clearBindings();
        rows::bindOptional(s, 1, projectID);
        s.bind(2, int(ProjectSetBy::user));
        s.bind(3, id);
        if (s.exec() == 0)
            throw StoreError::invalidValue(QStringLiteral("activity %1 does not exist").arg(id));
    }
}

void DatabaseMutator::setProjectIDOfTaskActivities(std::optional<int64_t> projectID,
                                                   const std::vector<int64_t>& ids)
{
    if (projectID) requireLiveProject(*projectID);
    auto& s = statement(
        "UPDATE task_activities SET project_id = ?, modified_at = ? WHERE id = ? AND deleted_at IS NULL");
    for (const int64_t id : ids) {
        s.reset();
        s.clearBindings();
        rows::bindOptional(s, 1, projectID);
        s.bind(2, m_now);
        s.bind(3, id);
        if (s.exec() == 0)
            throw StoreError::invalidValue(QStringLiteral("time entry %1 does not exist").arg(id));
    }
}

void DatabaseMutator::reapplyRules(const DateRangeHolder& range,
                                   const std::optional<std::set<int64_t>>& projects)
{
    static const std::string sql = std::string("SELECT ") + rows::kAppActivityColumns +
                                   " FROM app_activities WHERE start_date < ?2 AND end_date > ?1 AND "
                                   "project_set_by <> 2 AND is_sample = 0";
    const RuleSet& ruleSet = rules();
    std::vector<std::pair<int64_t, std::optional<int64_t>>> changes;
    {
        SQLite::Statement select(m_connection, sql);
        select.bind(1, range.startDate);
        select.bind(2, range.endDate);
        while (select.executeStep()) {
            const AppActivity a = rows::appActivity(select);
            const std::optional<int64_t> next = ruleSet.firstMatch(a);
            if (next == a.projectID) continue;
            if (projects && !(a.projectID && projects->count(*a.projectID)) &&
                !(next && projects->count(*next)))
                continue;
            changes.emplace_back(a.id, next);
        }
    }
    auto& update = statement("UPDATE app_activities SET project_id = ?, project_set_by = ? WHERE id = ?");
    for (const auto& [id, projectID] : changes) {
        update.reset();
        update.clearBindings();
        rows::bindOptional(update, 1, projectID);
        update.bind(2, int(projectID ? ProjectSetBy::rule : ProjectSetBy::none));
        update.bind(3, id);
        update.exec();
    }
}

// --- Projects ---

std::vector<Project> DatabaseMutator::projectsOfSpace(std::optional<int64_t> membershipID)
{
    static const std::string sql = std::string("SELECT ") + rows::kProjectColumns +
                                   " FROM projects WHERE membership_id IS ? AND deleted_at IS NULL"
                                   " ORDER BY rule_list_position, id";
    SQLite::Statement s(m_connection, sql);
    rows::bindOptional(s, 1, membershipID);
    std::vector<Project> result;
    while (s.executeStep())
        result.push_back(rows::project(s));
    return result;
}

std::vector<Project> DatabaseMutator::children(std::optional<int64_t> parentID,
                                               std::optional<int64_t> membershipID)
{
    static const std::string sql =
        std::string("SELECT ") + rows::kProjectColumns +
        " FROM projects WHERE parent_id IS ? AND membership_id IS ? AND deleted_at IS NULL"
        " ORDER BY sort_order, id";
    SQLite::Statement s(m_connection, sql);
    rows::bindOptional(s, 1, parentID);
    rows::bindOptional(s, 2, membershipID);
    std::vector<Project> result;
    while (s.executeStep())
        result.push_back(rows::project(s));
    return result;
}

Project DatabaseMutator::requireLiveProject(int64_t projectID)
{
    const auto p = project(projectID);
    if (!p || p->deletedAt)
        throw StoreError::invalidValue(QStringLiteral("project %1 does not exist").arg(projectID));
    return *p;
}

void DatabaseMutator::updateProjectColumn(int64_t projectID, const char* sql,
                                          const std::function<void(SQLite::Statement&)>& bind)
{
    auto& s = statement(sql);
    bind(s);
    s.bind(s.getBindParameterCount() - 1, m_now);
    s.bind(s.getBindParameterCount(), projectID);
    s.exec();
}

void DatabaseMutator::setProjectTitle(int64_t projectID, const QString& title)
{
    const Project p = requireLiveProject(projectID);
    requireProjectPermission(p.membershipID);
    if (title.isEmpty()) throw StoreError::invalidValue(QStringLiteral("a project's title cannot be empty"));
    updateProjectColumn(projectID, "UPDATE projects SET title = ?, modified_at = ? WHERE id = ?",
                        [&](SQLite::Statement& s) { rows::bindText(s, 1, title); });
}

void DatabaseMutator::setProjectColor(int64_t projectID, const QString& color)
{
    const Project p = requireLiveProject(projectID);
    requireProjectPermission(p.membershipID);
    updateProjectColumn(projectID, "UPDATE projects SET color = ?, modified_at = ? WHERE id = ?",
                        [&](SQLite::Statement& s) { rows::bindText(s, 1, color); });
}

void DatabaseMutator::setProjectIsArchived(int64_t projectID, bool isArchived)
{
    const Project p = requireLiveProject(projectID);
    // Archiving that a team keeps per member changes nobody else's list.
    if (p.membershipID) {
        const auto membership = teamMembership(*p.membershipID);
        if (!membership || membership->isOperationShared(TeamMembership::ScopeableOperation::archiving))
            requireProjectPermission(p.membershipID);
    }
    updateProjectColumn(projectID, "UPDATE projects SET is_archived = ?, modified_at = ? WHERE id = ?",
                        [&](SQLite::Statement& s) { s.bind(1, isArchived ? 1 : 0); });
}

void DatabaseMutator::setProjectPredicate(int64_t projectID, const std::optional<Predicate>& predicate)
{
    const Project p = requireLiveProject(projectID);
    requireProjectPermission(p.membershipID);
    const std::optional<QString> text =
        predicate ? std::optional<QString>(predicate->toJSON()) : std::nullopt;
    if (text) validatePredicate(*text);
    updateProjectColumn(projectID, "UPDATE projects SET predicate = ?, modified_at = ? WHERE id = ?",
                        [&](SQLite::Statement& s) { rows::bindOptional(s, 1, text); });
}

std::vector<int64_t> DatabaseMutator::subtree(int64_t projectID)
{
    SQLite::Statement s(m_connection, "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION"
                                      " SELECT p.id FROM projects p JOIN tree t ON p.parent_id = t.id"
                                      "  WHERE p.deleted_at IS NULL) SELECT id FROM tree");
    s.bind(1, projectID);
    std::vector<int64_t> ids;
    while (s.executeStep())
        ids.push_back(s.getColumn(0).getInt64());
    return ids;
}

void DatabaseMutator::setProjectParent(int64_t projectID, std::optional<int64_t> parentID)
{
    const Project p = requireLiveProject(projectID);
    requireProjectPermission(p.membershipID);
    if (parentID) {
        const Project parent = requireLiveProject(*parentID);
        if (parent.membershipID != p.membershipID)
            throw StoreError::invalidValue(QStringLiteral("a project moves only within its space"));
        const auto tree = subtree(projectID);
        if (std::find(tree.begin(), tree.end(), *parentID) != tree.end())
            throw StoreError::invalidValue(QStringLiteral("a project cannot move under itself"));
    }
    const auto siblings = children(parentID, p.membershipID);
    const int64_t order = siblings.empty() ? 0 : siblings.back().sortOrder + 1;
    auto& s = statement("UPDATE projects SET parent_id = ?, sort_order = ?, modified_at = ? WHERE id = ?");
    rows::bindOptional(s, 1, parentID);
    s.bind(2, order);
    s.bind(3, m_now);
    s.bind(4, projectID);
    s.exec();
}

void DatabaseMutator::deleteProject(int64_t projectID)
{
    const Project p = requireLiveProject(projectID);
    requireProjectPermission(p.membershipID);
    auto& unassignActivities =
        statement("UPDATE app_activities SET project_id = NULL, project_set_by = 0 WHERE project_id = ?");
    auto& unassignEntries =
        statement("UPDATE task_activities SET project_id = NULL, modified_at = ? WHERE project_id = ?");
    auto& remove = statement("UPDATE projects SET deleted_at = ?, modified_at = ? WHERE id = ?");
    for (const int64_t id : subtree(projectID)) {
        unassignActivities.reset();
        unassignActivities.bind(1, id);
        unassignActivities.exec();
        unassignEntries.reset();
        unassignEntries.bind(1, m_now);
        unassignEntries.bind(2, id);
        unassignEntries.exec();
        remove.reset();
        remove.bind(1, m_now);
        remove.bind(2, m_now);
        remove.bind(3, id);
        remove.exec();
    }
    renumberRuleList(p.membershipID);
}

Project DatabaseMutator::copyProject(const Project& source, std::optional<int64_t> membershipID,
                                     std::optional<int64_t> parentID, bool includeChildren,
                                     std::map<int64_t, int64_t>* copies)
{
    PropertyBagFieldValuePairs bag;
    for (auto it = source.propertyBag.begin(); it != source.propertyBag.end(); ++it)
        bag.append({it.key(), it.value()});
    std::map<int64_t, int64_t> ownCopies;
    if (!copies) copies = &ownCopies;
    Project copy = insertProject(membershipID, source.title, parentID, source.color, source.productivityScore,
                                 false, source.predicate, bag);
    if (source.isArchived) {
        auto& s = statement("UPDATE projects SET is_archived = 1 WHERE id = ?");
        s.bind(1, copy.id);
        s.exec();
        copy.isArchived = true;
    }
    (*copies)[source.id] = copy.id;
    if (includeChildren)
        for (const Project& child : children(source.id, source.membershipID))
            // Each original once and no copy again: a damaged store's cycle of
            // parents must not copy for ever.
            if (!copies->count(child.id) && std::none_of(copies->begin(), copies->end(),
                                                         [&](const auto& c) { return c.second == child.id; }))
                copyProject(child, membershipID, copy.id, true, copies);
    return copy;
}

Project DatabaseMutator::duplicateProject(int64_t projectID, std::optional<int64_t> membershipID,
                                          bool includeChildren)
{
    const Project source = requireLiveProject(projectID);
    requireProjectPermission(source.membershipID);
    // The copy stands beside the original when it stays in the original's space.
    const std::optional<int64_t> parent =
        membershipID == source.membershipID ? source.parentID : std::nullopt;
    return copyProject(source, membershipID, parent, includeChildren, nullptr);
}

void DatabaseMutator::sortChildrenAlphabetically(std::optional<int64_t> parentID,
                                                 std::optional<int64_t> membershipID, bool recursively,
                                                 bool sortArchivedLast)
{
    if (parentID) membershipID = requireLiveProject(*parentID).membershipID;
    requireProjectPermission(membershipID);
    std::vector<Project> list = children(parentID, membershipID);
    std::stable_sort(list.begin(), list.end(), [&](const Project& a, const Project& b) {
        if (sortArchivedLast && a.isArchived != b.isArchived) return !a.isArchived;
        return QString::localeAwareCompare(a.title.toCaseFolded(), b.title.toCaseFolded()) < 0;
    });
    auto& s =
        statement("UPDATE projects SET sort_order = ?, modified_at = ? WHERE id = ? AND sort_order <> ?1");
    for (size_t i = 0; i < list.size(); ++i) {
        s.reset();
        s.bind(1, int64_t(i));
        s.bind(2, m_now);
        s.bind(3, list[i].id);
        s.exec();
    }
    if (recursively)
        for (const Project& child : list)
            sortChildrenAlphabetically(child.id, membershipID, true, sortArchivedLast);
}

void DatabaseMutator::sortChildrenAlphabetically(const ProjectWrapper& of, bool recursively,
                                                 bool sortArchivedLast)
{
    if (!of.backingEntity)
        throw StoreError::invalidValue(QStringLiteral("no project to order the children of"));
    sortChildrenAlphabetically(of.backingEntity->id, of.membershipID, recursively, sortArchivedLast);
}

void DatabaseMutator::copyPrivateProjects(const std::vector<int64_t>& projectIDs,
                                          const TeamMembership& target, bool mergeWithExistingIfAvailable)
{
    const auto membership = teamMembership(target.id);
    if (!membership || membership->deletedAt)
        throw StoreError::invalidValue(QStringLiteral("team membership %1 does not exist").arg(target.id));
    requireProjectPermission(membership->id);

    std::set<int64_t> selected;
    for (const int64_t id : projectIDs) {
        const Project p = requireLiveProject(id);
        if (p.membershipID)
            throw StoreError::invalidValue(QStringLiteral("project %1 is not a private project").arg(id));
        selected.insert(id);
    }
    // A project whose ancestor is selected too comes along with that ancestor.
    auto hasSelectedAncestor = [&](int64_t id) {
        int steps = 0; // a damaged store's cycle of parents must not hang the write
        for (auto parent = requireLiveProject(id).parentID; parent && *parent != id && steps < 10000;
             parent = requireLiveProject(*parent).parentID, ++steps)
            if (selected.count(*parent)) return true;
        return false;
    };

    std::map<int64_t, int64_t> copies;
    std::function<void(const Project&, std::optional<int64_t>)> place = [&](const Project& source,
                                                                            std::optional<int64_t> parent) {
        std::optional<Project> existing;
        if (mergeWithExistingIfAvailable)
            for (const Project& candidate : children(parent, membership->id))
                if (candidate.title == source.title) {
                    existing = candidate;
                    break;
                }
        if (copies.count(source.id)) return; // a damaged store's cycle of parents
        const int64_t placed =
            existing ? existing->id : copyProject(source, membership->id, parent, false, nullptr).id;
        copies[source.id] = placed;
        for (const Project& child : children(source.id, std::nullopt))
            place(child, placed);
    };
    for (const int64_t id : projectIDs)
        if (!hasSelectedAncestor(id) && !copies.count(id)) place(requireLiveProject(id), std::nullopt);

    auto& moveActivities = statement("UPDATE app_activities SET project_id = ? WHERE project_id = ?");
    auto& moveEntries =
        statement("UPDATE task_activities SET project_id = ?, modified_at = ? WHERE project_id = ?");
    for (const auto& [from, to] : copies) {
        moveActivities.reset();
        moveActivities.bind(1, to);
        moveActivities.bind(2, from);
        moveActivities.exec();
        moveEntries.reset();
        moveEntries.bind(1, to);
        moveEntries.bind(2, m_now);
        moveEntries.bind(3, from);
        moveEntries.exec();
    }
}

// --- Rule lists ---

void DatabaseMutator::setRuleListOrder(const std::vector<int64_t>& projectIDsByPosition)
{
    auto& s = statement("UPDATE projects SET rule_list_position = ?, modified_at = ? WHERE id = ?"
                        " AND rule_list_position <> ?1");
    for (size_t i = 0; i < projectIDsByPosition.size(); ++i) {
        s.reset();
        s.bind(1, int64_t(i));
        s.bind(2, m_now);
        s.bind(3, projectIDsByPosition[i]);
        s.exec();
    }
}

void DatabaseMutator::renumberRuleList(std::optional<int64_t> membershipID)
{
    std::vector<int64_t> ids;
    for (const Project& p : projectsOfSpace(membershipID))
        ids.push_back(p.id);
    setRuleListOrder(ids);
}

namespace {

void requireRuleOrderPermission(DatabaseMutator& mutator, std::optional<int64_t> membershipID)
{
    if (!membershipID) return;
    const auto membership = mutator.teamMembership(*membershipID);
    // A team that keeps rule order per member lets everyone order their own list.
    if (membership && !membership->isOperationShared(TeamMembership::ScopeableOperation::ruleOrder)) return;
    mutator.requireProjectPermission(membershipID);
}

} // namespace

void DatabaseMutator::moveToRuleListPosition(int64_t targetPosition, const std::vector<int64_t>& projectIDs,
                                             std::optional<int64_t> membershipID)
{
    requireRuleOrderPermission(*this, membershipID);
    const std::vector<Project> space = projectsOfSpace(membershipID);
    std::vector<int64_t> block;
    for (const int64_t id : projectIDs) {
        const bool inSpace =
            std::any_of(space.begin(), space.end(), [&](const Project& p) { return p.id == id; });
        if (inSpace && std::find(block.begin(), block.end(), id) == block.end()) block.push_back(id);
    }
    if (block.empty()) return;
    std::vector<int64_t> rest;
    for (const Project& p : space)
        if (std::find(block.begin(), block.end(), p.id) == block.end()) rest.push_back(p.id);
    const auto at = size_t(std::clamp<int64_t>(targetPosition, 0, int64_t(rest.size())));
    std::vector<int64_t> order(rest.begin(), rest.begin() + at);
    order.insert(order.end(), block.begin(), block.end());
    order.insert(order.end(), rest.begin() + at, rest.end());
    setRuleListOrder(order);
}

void DatabaseMutator::moveProjectsWithRulesToEndOfRuleList(std::optional<int64_t> membershipID)
{
    requireRuleOrderPermission(*this, membershipID);
    std::vector<int64_t> withRules;
    std::vector<int64_t> withoutRules;
    for (const Project& p : projectsOfSpace(membershipID))
        (p.predicate && !p.predicate->isEmpty() ? withRules : withoutRules).push_back(p.id);
    withRules.insert(withRules.end(), withoutRules.begin(), withoutRules.end());
    setRuleListOrder(withRules);
}

// --- Filters ---

std::optional<Filter> DatabaseMutator::filter(int64_t id)
{
    static const std::string sql =
        std::string("SELECT ") + rows::kFilterColumns + " FROM filters WHERE id = ?";
    auto& s = statement(sql.c_str());
    s.bind(1, id);
    if (!s.executeStep()) return std::nullopt;
    Filter result = rows::filter(s);
    s.reset();
    return result;
}

namespace {

void requireLiveFilter(DatabaseMutator& mutator, int64_t filterID)
{
    const auto f = mutator.filter(filterID);
    if (!f || f->deletedAt)
        throw StoreError::invalidValue(QStringLiteral("filter %1 does not exist").arg(filterID));
}

} // namespace

void DatabaseMutator::setFilterTitle(int64_t filterID, const QString& title)
{
    requireLiveFilter(*this, filterID);
    if (title.isEmpty()) throw StoreError::invalidValue(QStringLiteral("a filter's title cannot be empty"));
    auto& s = statement("UPDATE filters SET title = ?, modified_at = ? WHERE id = ?");
    rows::bindText(s, 1, title);
    s.bind(2, m_now);
    s.bind(3, filterID);
    s.exec();
}

void DatabaseMutator::setFilterPredicate(int64_t filterID, const std::optional<Predicate>& predicate)
{
    requireLiveFilter(*this, filterID);
    const std::optional<QString> text =
        predicate ? std::optional<QString>(predicate->toJSON()) : std::nullopt;
    if (text) validatePredicate(*text);
    auto& s = statement("UPDATE filters SET predicate = ?, modified_at = ? WHERE id = ?");
    rows::bindOptional(s, 1, text);
    s.bind(2, m_now);
    s.bind(3, filterID);
    s.exec();
}

void DatabaseMutator::deleteFilter(int64_t filterID)
{
    requireLiveFilter(*this, filterID);
    auto& s = statement("UPDATE filters SET deleted_at = ?, modified_at = ? WHERE id = ?");
    s.bind(1, m_now);
    s.bind(2, m_now);
    s.bind(3, filterID);
    s.exec();
}

// --- Teams ---

std::optional<TeamMembership> DatabaseMutator::teamMembership(int64_t id)
{
    static const std::string sql =
        std::string("SELECT ") + rows::kTeamMembershipColumns + " FROM team_memberships WHERE id = ?";
    auto& s = statement(sql.c_str());
    s.bind(1, id);
    if (!s.executeStep()) return std::nullopt;
    TeamMembership result = rows::teamMembership(s);
    s.reset();
    return result;
}

void DatabaseMutator::requireProjectPermission(std::optional<int64_t> membershipID)
{
    if (!membershipID) return;
    const auto membership = teamMembership(*membershipID);
    if (!membership || membership->deletedAt)
        throw StoreError::permissionDenied(QString(), QStringLiteral("no membership %1").arg(*membershipID));
    if (!membership->hasPermission(TeamMembership::Permission::modifyProjects))
        throw StoreError::permissionDenied(
            membership->teamName,
            QStringLiteral("membership %1 lacks the right to modify projects").arg(membership->id));
}

} // namespace ZelmorDatabase
