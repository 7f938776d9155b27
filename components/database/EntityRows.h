#pragma once

#include "components/database/AppActivity.h"
#include "components/database/Device.h"
#include "components/database/Filter.h"
#include "components/database/Integration.h"
#include "components/database/Project.h"
#include "components/database/TaskActivity.h"
#include "components/database/TeamMembership.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// Binding values to statements and reading entities back from rows. Every
// value goes through a bound parameter; SQL text is always a constant.
namespace ZelmorDatabase::rows {

void bindText(SQLite::Statement& statement, int index, const QString& value);
void bindOptional(SQLite::Statement& statement, int index, const std::optional<QString>& value);
void bindOptional(SQLite::Statement& statement, int index, const std::optional<int64_t>& value);
void bindOptional(SQLite::Statement& statement, int index, const std::optional<double>& value);
void bindJson(SQLite::Statement& statement, int index, const QJsonObject& value); // NULL when empty
void bindList(SQLite::Statement& statement, int index, const QStringList& value); // NULL when empty

QString text(const SQLite::Column& column);
std::optional<QString> optionalText(const SQLite::Column& column);
std::optional<int64_t> optionalInt(const SQLite::Column& column);
std::optional<double> optionalDouble(const SQLite::Column& column);
QJsonObject json(const SQLite::Column& column);
QStringList list(const SQLite::Column& column);

// Column lists for SELECT, in the order the readers below expect.
extern const char* const kAppActivityColumns;
extern const char* const kTaskActivityColumns;
extern const char* const kProjectColumns;
extern const char* const kFilterColumns;
extern const char* const kDeviceColumns;
extern const char* const kTeamMembershipColumns;
extern const char* const kIntegrationColumns;

AppActivity appActivity(SQLite::Statement& row);
TaskActivity taskActivity(SQLite::Statement& row);
Project project(SQLite::Statement& row);
Filter filter(SQLite::Statement& row);
Device device(SQLite::Statement& row);
TeamMembership teamMembership(SQLite::Statement& row);
Integration integration(SQLite::Statement& row);

}  // namespace ZelmorDatabase::rows
