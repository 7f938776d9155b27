#include "components/database/RuleSet.h"

#include "components/database/EntityRows.h"

#include "platform/foundation/Log.h"

#include <SQLiteCpp/Statement.h>

namespace ZelmorDatabase {

RuleSet RuleSet::load(SQLite::Database& connection)
{
    // Live projects whose ancestors are all live and not archived.
    SQLite::Statement statement(
        connection, "WITH RECURSIVE usable(id) AS ("
                    "  SELECT id FROM projects WHERE parent_id IS NULL AND deleted_at IS NULL"
                    "   AND is_archived = 0"
                    "  UNION ALL SELECT p.id FROM projects p JOIN usable u ON p.parent_id = u.id"
                    "   WHERE p.deleted_at IS NULL AND p.is_archived = 0)"
                    " SELECT p.id, p.predicate FROM projects p JOIN usable u ON u.id = p.id"
                    " WHERE p.predicate IS NOT NULL AND p.predicate <> ''"
                    " ORDER BY p.membership_id IS NULL, p.membership_id, p.rule_list_position DESC, p.id");
    RuleSet set;
    while (statement.executeStep()) {
        const int64_t id = statement.getColumn(0).getInt64();
        try {
            set.m_rules.push_back(
                {id, CompiledPredicate(Predicate::fromJSON(rows::text(statement.getColumn(1))))});
        } catch (const PredicateError& e) {
            qCWarning(lcZelmor) << "The rule of project" << id << "is left out:" << e.what();
        }
    }
    return set;
}

std::optional<int64_t> RuleSet::firstMatch(const AppActivity& activity) const
{
    FoldedTexts folded;
    for (const Rule& rule : m_rules)
        if (rule.predicate.evaluate(activity, folded)) return rule.projectID;
    return std::nullopt;
}

} // namespace ZelmorDatabase
