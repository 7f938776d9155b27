#pragma once

#include "components/database/AppActivity.h"
#include "components/database/Predicate.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace ZelmorDatabase {

// The projects' rules in the order they are tried: team spaces first, then
// within each space from the highest rule-list position down. Archived and
// deleted projects (or those under an archived parent) take no activities; a
// rule that does not parse is left out.
class RuleSet {
public:
    static RuleSet load(SQLite::Database& connection);

    // The first project whose rule matches.
    std::optional<int64_t> firstMatch(const AppActivity& activity) const;

    size_t size() const { return m_rules.size(); }

private:
    struct Rule {
        int64_t projectID;
        CompiledPredicate predicate;
    };
    std::vector<Rule> m_rules;
};

} // namespace ZelmorDatabase
