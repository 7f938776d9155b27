#include "components/database/EntityRows.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace ZelmorDatabase::rows {

void bindText(SQLite::Statement& statement, int index, const QString& value)
{
    // With its length, so a text with an embedded NUL is kept whole.
    const QByteArray utf8 = value.toUtf8();
    statement.bind(index, std::string(utf8.constData(), size_t(utf8.size())));
}

void bindOptional(SQLite::Statement& statement, int index, const std::optional<QString>& value)
{
    if (value)
        bindText(statement, index, *value);
    else
        statement.bind(index);
}

void bindOptional(SQLite::Statement& statement, int index, const std::optional<int64_t>& value)
{
    if (value)
        statement.bind(index, *value);
    else
        statement.bind(index);
}

void bindOptional(SQLite::Statement& statement, int index, const std::optional<double>& value)
{
    if (value)
        statement.bind(index, *value);
    else
        statement.bind(index);
}

void bindJson(SQLite::Statement& statement, int index, const QJsonObject& value)
{
    if (value.isEmpty())
        statement.bind(index);
    else
        bindText(statement, index, QString::fromUtf8(QJsonDocument(value).toJson(QJsonDocument::Compact)));
}

void bindList(SQLite::Statement& statement, int index, const QStringList& value)
{
    if (value.isEmpty()) {
        statement.bind(index);
        return;
    }
    bindText(
        statement, index,
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(value)).toJson(QJsonDocument::Compact)));
}

QString text(const SQLite::Column& column)
{
    if (column.isNull()) return {};
    return QString::fromUtf8(column.getText(), column.getBytes());
}

std::optional<QString> optionalText(const SQLite::Column& column)
{
    if (column.isNull()) return std::nullopt;
    return QString::fromUtf8(column.getText(), column.getBytes());
}

std::optional<int64_t> optionalInt(const SQLite::Column& column)
{
    if (column.isNull()) return std::nullopt;
    return column.getInt64();
}

std::optional<double> optionalDouble(const SQLite::Column& column)
{
    if (column.isNull()) return std::nullopt;
    return column.getDouble();
}

QJsonObject json(const SQLite::Column& column)
{
    if (column.isNull()) return {};
    return QJsonDocument::fromJson(QByteArray(column.getText(), column.getBytes())).object();
}

QStringList list(const SQLite::Column& column)
{
    if (column.isNull()) return {};
    QStringList result;
    const QJsonArray array = QJsonDocument::fromJson(QByteArray(column.getText(), column.getBytes())).array();
    result.reserve(array.size());
    for (const auto& value : array)
        result.append(value.toString());
    return result;
}

const char* const kAppActivityColumns =
    "id, start_date, end_date, bundle_identifier, application_name, window_title, path, document_title,"
    " path_components, is_private, device_id, project_id, is_sample, application_id, project_set_by";

AppActivity appActivity(SQLite::Statement& row)
{
    AppActivity a;
    a.id = row.getColumn(0).getInt64();
    a.startDate = row.getColumn(1).getDouble();
    a.endDate = row.getColumn(2).getDouble();
    a.bundleIdentifier = text(row.getColumn(3));
    a.applicationName = optionalText(row.getColumn(4));
    a.windowTitle = optionalText(row.getColumn(5));
    a.path = optionalText(row.getColumn(6));
    a.documentTitle = optionalText(row.getColumn(7));
    a.pathComponents = list(row.getColumn(8));
    a.isPrivate = row.getColumn(9).getInt() != 0;
    a.deviceID = optionalInt(row.getColumn(10));
    a.projectID = optionalInt(row.getColumn(11));
    a.isSample = row.getColumn(12).getInt() != 0;
    a.applicationID = optionalInt(row.getColumn(13));
    a.projectSetBy = ProjectSetBy(std::clamp(row.getColumn(14).getInt(), 0, 2));
    return a;
}

const char* const kTaskActivityColumns =
    "id, uuid, start_date, end_date, title, notes, project_id, device_id, suggestion_source, meeting_app,"
    " meeting_service, meeting_title, calendar_title, calendar_item_external_identifier, is_sample,"
    " created_at, modified_at, deleted_at";

TaskActivity taskActivity(SQLite::Statement& row)
{
    TaskActivity t;
    t.id = row.getColumn(0).getInt64();
    t.uuid = text(row.getColumn(1));
    t.startDate = row.getColumn(2).getDouble();
    t.endDate = optionalDouble(row.getColumn(3));
    t.title = optionalText(row.getColumn(4));
    t.notes = optionalText(row.getColumn(5));
    t.projectID = optionalInt(row.getColumn(6));
    t.deviceID = optionalInt(row.getColumn(7));
    if (auto source = optionalText(row.getColumn(8)))
        t.provenanceMetadata.suggestionSource = TaskActivity::SuggestionSource{*source};
    t.provenanceMetadata.meetingApp = optionalText(row.getColumn(9));
    t.provenanceMetadata.meetingService = optionalText(row.getColumn(10));
    t.provenanceMetadata.meetingTitle = optionalText(row.getColumn(11));
    t.provenanceMetadata.calendarTitle = optionalText(row.getColumn(12));
    t.provenanceMetadata.calendarItemExternalIdentifier = optionalText(row.getColumn(13));
    t.isSample = row.getColumn(14).getInt() != 0;
    t.createdAt = row.getColumn(15).getDouble();
    t.modifiedAt = row.getColumn(16).getDouble();
    t.deletedAt = optionalDouble(row.getColumn(17));
    return t;
}

const char* const kProjectColumns =
    "id, uuid, membership_id, parent_id, sort_order, title, color, productivity_score, is_archived,"
    " is_sample, predicate, rule_list_position, property_bag, created_at, modified_at, deleted_at";

Project project(SQLite::Statement& row)
{
    Project p;
    p.id = row.getColumn(0).getInt64();
    p.uuid = text(row.getColumn(1));
    p.membershipID = optionalInt(row.getColumn(2));
    p.parentID = optionalInt(row.getColumn(3));
    p.sortOrder = row.getColumn(4).getInt64();
    p.title = text(row.getColumn(5));
    p.color = text(row.getColumn(6));
    p.productivityScore = row.getColumn(7).getDouble();
    p.isArchived = row.getColumn(8).getInt() != 0;
    p.isSample = row.getColumn(9).getInt() != 0;
    p.predicate = optionalText(row.getColumn(10));
    p.ruleListPosition = row.getColumn(11).getInt64();
    p.propertyBag = json(row.getColumn(12));
    p.createdAt = row.getColumn(13).getDouble();
    p.modifiedAt = row.getColumn(14).getDouble();
    p.deletedAt = optionalDouble(row.getColumn(15));
    return p;
}

const char* const kFilterColumns =
    "id, uuid, parent_id, sort_order, title, predicate, is_sample, property_bag, created_at, modified_at,"
    " deleted_at";

Filter filter(SQLite::Statement& row)
{
    Filter f;
    f.id = row.getColumn(0).getInt64();
    f.uuid = text(row.getColumn(1));
    f.parentID = optionalInt(row.getColumn(2));
    f.sortOrder = row.getColumn(3).getInt64();
    f.title = text(row.getColumn(4));
    f.predicate = optionalText(row.getColumn(5));
    f.isSample = row.getColumn(6).getInt() != 0;
    f.propertyBag = json(row.getColumn(7));
    f.createdAt = row.getColumn(8).getDouble();
    f.modifiedAt = row.getColumn(9).getDouble();
    f.deletedAt = optionalDouble(row.getColumn(10));
    return f;
}

const char* const kDeviceColumns = "id, uuid, name, created_at";

Device device(SQLite::Statement& row)
{
    Device d;
    d.id = row.getColumn(0).getInt64();
    d.uuid = text(row.getColumn(1));
    d.name = text(row.getColumn(2));
    d.createdAt = row.getColumn(3).getDouble();
    return d;
}

const char* const kTeamMembershipColumns =
    "id, uuid, team_uuid, team_name, role, permissions, shared_operations, created_at, deleted_at";

TeamMembership teamMembership(SQLite::Statement& row)
{
    TeamMembership m;
    m.id = row.getColumn(0).getInt64();
    m.uuid = text(row.getColumn(1));
    m.teamUUID = text(row.getColumn(2));
    m.teamName = text(row.getColumn(3));
    m.role = optionalText(row.getColumn(4));
    m.permissions = row.getColumn(5).getInt64();
    m.sharedOperations = row.getColumn(6).getInt64();
    m.createdAt = row.getColumn(7).getDouble();
    m.deletedAt = optionalDouble(row.getColumn(8));
    return m;
}

const char* const kIntegrationColumns =
    "id, uuid, descriptor_identifier, match_key, version, title, web_app_url, configuration, is_sample,"
    " created_at, modified_at, deleted_at";

Integration integration(SQLite::Statement& row)
{
    Integration i;
    i.id = row.getColumn(0).getInt64();
    i.identifier = text(row.getColumn(1));
    i.descriptorIdentifier = text(row.getColumn(2));
    i.matchKey = text(row.getColumn(3));
    i.version = row.getColumn(4).getInt64();
    i.title = text(row.getColumn(5));
    i.webAppURL = optionalText(row.getColumn(6));
    i.configuration = json(row.getColumn(7));
    i.isSample = row.getColumn(8).getInt() != 0;
    i.createdAt = row.getColumn(9).getDouble();
    i.modifiedAt = row.getColumn(10).getDouble();
    i.deletedAt = optionalDouble(row.getColumn(11));
    return i;
}

} // namespace ZelmorDatabase::rows
