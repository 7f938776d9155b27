#pragma once

#include "components/database/AppActivity.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/Device.h"
#include "components/database/Filter.h"
#include "components/database/Integration.h"
#include "components/database/Predicate.h"
#include "components/database/Project.h"
#include "components/database/ProjectWrapper.h"
#include "components/database/RuleSet.h"
#include "components/database/TaskActivity.h"
#include "components/database/TeamMembership.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ZelmorDatabase {

using PropertyBagFieldValuePairs = QList<std::pair<QString, QJsonValue>>;

// Prepared statements of the writer connection, kept across mutations.
class StatementCache {
public:
    explicit StatementCache(SQLite::Database& connection) : m_connection(connection) {}
    // The statement for `sql` (a constant), reset and with its bindings cleared.
    SQLite::Statement& statement(const char* sql);
    void resetAll();

    // The rules as of `revision` of the projects table; reloaded when it moved on.
    const RuleSet& ruleSet(int64_t revision);
    // Drops what the cache holds of the store's contents (after a rollback).
    void invalidateContents() { m_ruleSet.reset(); }

private:
    SQLite::Database& m_connection;
    std::map<std::string, std::unique_ptr<SQLite::Statement>> m_statements;
    std::optional<RuleSet> m_ruleSet;
    int64_t m_ruleSetRevision = -1;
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

    // Application activities. The id of the given value is ignored; the new id is
    // returned. Without a project, the first matching rule assigns one.
    int64_t insertAppActivity(const AppActivity& activity);
    std::optional<AppActivity> appActivity(int64_t id);
    // The row of `applications` for an identifier, created on first use.
    int64_t applicationID(const QString& identifier, const std::optional<QString>& name);

    // Assigns activities (or time entries) to a project, or to none; any member
    // may assign to the projects of a team. Marks the choice as the user's.
    void setProjectIDOfAppActivities(std::optional<int64_t> projectID, const std::vector<int64_t>& ids);
    void setProjectIDOfTaskActivities(std::optional<int64_t> projectID, const std::vector<int64_t>& ids);

    // Redoes what rules assigned to the activities overlapping `range`, in this
    // mutation; the user's own assignments stay. With `projects`, only rows
    // whose project was or becomes one of them change.
    void reapplyRules(const DateRangeHolder& range,
                      const std::optional<std::set<int64_t>>& projects = std::nullopt);

    // Time entries. Assigns id, uuid (unless given), creation and modification dates.
    TaskActivity insertTaskActivity(const TaskActivity& entry);
    std::optional<TaskActivity> taskActivity(int64_t id);

    // Projects: a new project goes last among its siblings.
    Project insertProject(std::optional<int64_t> membershipID, const QString& title,
                          std::optional<int64_t> parentID, const QString& color, double productivityScore,
                          bool isSample, const std::optional<QString>& predicate,
                          const PropertyBagFieldValuePairs& propertyBagFieldValuePairs);
    std::optional<Project> project(int64_t id);
    // Live projects of a space (none: the personal one), by rule-list position.
    std::vector<Project> projectsOfSpace(std::optional<int64_t> membershipID);
    std::vector<Project> children(std::optional<int64_t> parentID, std::optional<int64_t> membershipID);

    // Changes of one project. Each needs the right to modify the team's projects
    // when the project belongs to a team (archiving only while archiving is shared
    // in that team) and throws StoreError otherwise.
    void setProjectTitle(int64_t projectID, const QString& title);
    void setProjectColor(int64_t projectID, const QString& color);
    void setProjectIsArchived(int64_t projectID, bool isArchived);
    void setProjectPredicate(int64_t projectID, const std::optional<Predicate>& predicate);
    // Moves a project under another of its space (none: to the top level).
    void setProjectParent(int64_t projectID, std::optional<int64_t> parentID);
    // Deletes the project with its sub-projects; their activities and time
    // entries lose their project.
    void deleteProject(int64_t projectID);
    // A copy of the project (with its sub-projects) in `membershipID`'s space.
    Project duplicateProject(int64_t projectID, std::optional<int64_t> membershipID, bool includeChildren);
    // Orders the children of `parentID` (none: the space's top level) by title.
    void sortChildrenAlphabetically(std::optional<int64_t> parentID, std::optional<int64_t> membershipID,
                                    bool recursively, bool sortArchivedLast);
    // The same for the children of a wrapper's project.
    void sortChildrenAlphabetically(const ProjectWrapper& of, bool recursively, bool sortArchivedLast);
    // Copies private projects with their sub-projects to a team and moves their
    // activities and time entries onto the copies; with `mergeWithExistingIfAvailable`
    // a team project of the same title path is reused instead of copied.
    void copyPrivateProjects(const std::vector<int64_t>& projectIDs, const TeamMembership& target,
                             bool mergeWithExistingIfAvailable);

    // Rule lists: dense positions 0 ... n-1 per space; the highest is tried first.
    // Puts `projectIDs` (of that space) at target, target + 1, ... and the others
    // around them in their order.
    void moveToRuleListPosition(int64_t targetPosition, const std::vector<int64_t>& projectIDs,
                                std::optional<int64_t> membershipID);
    // Gives the projects that have rules the lowest positions (tried last).
    void moveProjectsWithRulesToEndOfRuleList(std::optional<int64_t> membershipID);

    std::optional<Filter> filter(int64_t id);
    void setFilterTitle(int64_t filterID, const QString& title);
    void setFilterPredicate(int64_t filterID, const std::optional<Predicate>& predicate);
    void deleteFilter(int64_t filterID);

    Filter insertFilter(const QString& title, const std::optional<QString>& predicate, bool isSample,
                        const PropertyBagFieldValuePairs& propertyBagFieldValuePairs);

    TeamMembership insertTeamMembership(const TeamMembership& membership);
    std::optional<TeamMembership> teamMembership(int64_t id);
    // Throws unless the user may change the projects of `membershipID`'s team
    // (always for the personal space).
    void requireProjectPermission(std::optional<int64_t> membershipID);
    Integration insertIntegration(const Integration& integration);

    // This computer's row, created with the host name on first use.
    Device currentDevice();

    // Whether the store holds anything the user recorded or made (live rows of
    // activities, time entries, projects or filters).
    bool hasUserData();

    // Keeps this mutation off the undo history (sample data, imports, writes of
    // the tracker).
    void disableUndo() { m_undoDisabled = true; }
    bool isUndoDisabled() const { return m_undoDisabled; }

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
    bool m_undoDisabled = false;

    const RuleSet& rules();
    void renumberRuleList(std::optional<int64_t> membershipID);
    void setRuleListOrder(const std::vector<int64_t>& projectIDsByPosition);
    Project requireLiveProject(int64_t projectID);
    void updateProjectColumn(int64_t projectID, const char* sql,
                             const std::function<void(SQLite::Statement&)>& bind);
    std::vector<int64_t> subtree(int64_t projectID);
    Project copyProject(const Project& source, std::optional<int64_t> membershipID,
                        std::optional<int64_t> parentID, bool includeChildren,
                        std::map<int64_t, int64_t>* copies);
};

} // namespace ZelmorDatabase
