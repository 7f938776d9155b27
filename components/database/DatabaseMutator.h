#pragma once

#include "components/database/AppActivity.h"
#include "components/database/Device.h"
#include "components/database/Filter.h"
#include "components/database/Integration.h"
#include "components/database/Project.h"
#include "components/database/TaskActivity.h"
#include "components/database/TeamMembership.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace ZelmorDatabase {

using PropertyBagFieldValuePairs = QList<std::pair<QString, QJsonValue>>;

// Prepared statements of the writer connection, kept across mutations.
class StatementCache {
public:
    explicit StatementCache(SQLite::Database& connection) : m_connection(connection) {}
    // The statement for `sql` (a constant), reset and with its bindings cleared.
    SQLite::Statement& statement(const char* sql);
    void resetAll();

private:
    SQLite::Database& m_connection;
    std::map<std::string, std::unique_ptr<SQLite::Statement>> m_statements;
};

// The write side of the store, valid only inside one mutation (one transaction).
// Every operation throws StoreError or SQLite::Exception; the mutation then rolls
// back as a whole.
class DatabaseMutator {
public:
    DatabaseMutator(SQLite::Database& connection, StatementCache& statements, double now);
    DatabaseMutator(const DatabaseMutator&) = delete;
    DatabaseMutator& operator=(const DatabaseMutator&) = delete;

    // The time of this mutation, in reference seconds: creation and
    // modification dates of everything it writes.
    double now() const { return m_now; }

    // Application activities. The id of the given value is ignored; the new id is returned.
    int64_t insertAppActivity(const AppActivity& activity);

    // Time entries. Assigns id, uuid (unless given), creation and modification dates.
    TaskActivity insertTaskActivity(const TaskActivity& entry);
    std::optional<TaskActivity> taskActivity(int64_t id);

    // Projects: a new project goes last among its siblings.
    Project insertProject(std::optional<int64_t> membershipID, const QString& title,
                          std::optional<int64_t> parentID, const QString& color, double productivityScore,
                          bool isSample, const std::optional<QString>& predicate,
                          const PropertyBagFieldValuePairs& propertyBagFieldValuePairs);
    std::optional<Project> project(int64_t id);

    Filter insertFilter(const QString& title, const std::optional<QString>& predicate, bool isSample,
                        const PropertyBagFieldValuePairs& propertyBagFieldValuePairs);

    TeamMembership insertTeamMembership(const TeamMembership& membership);
    Integration insertIntegration(const Integration& integration);

    // This computer's row, created with the host name on first use.
    Device currentDevice();

    // Whether the store holds anything the user recorded or made (live rows of
    // activities, time entries, projects or filters).
    bool hasUserData();

    std::optional<QString> metadataValue(const char* key);
    void setMetadataValue(const char* key, const QString& value);

    // The writer connection, for operations of this component that need more
    // than the above. Values go through bound parameters only.
    SQLite::Database& connection() { return m_connection; }
    SQLite::Statement& statement(const char* sql) { return m_statements.statement(sql); }

private:
    SQLite::Database& m_connection;
    StatementCache& m_statements;
    double m_now;
};

}  // namespace ZelmorDatabase
