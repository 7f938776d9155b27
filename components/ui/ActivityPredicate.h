#pragma once

#include "components/database/AppActivity.h"
#include "components/database/Predicate.h"
#include "components/database/TaskActivity.h"

#include <QSet>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

namespace ZelmorUI {

// What the selection of a grouping list lets through: the rule of the chosen
// filters (recorded activities only: a rule reads an application's texts, which
// a time entry does not have), or the chosen projects (activities and time entries
// assigned to one of them; a selected "none" stands for the unassigned ones).
class ActivityPredicate {
public:
    static ActivityPredicate rule(ZelmorDatabase::Predicate rule);
    // The caller lists every project it means, sub-projects included.
    static ActivityPredicate projects(std::set<std::optional<int64_t>> projectIDs);

    bool isRule() const { return m_rule.has_value(); }
    const std::optional<ZelmorDatabase::Predicate>& rulePredicate() const { return m_rule; }
    const std::set<std::optional<int64_t>>& projectIDs() const { return m_projectIDs; }

    // Whether any time entry can pass.
    bool allowsTaskActivities() const { return !m_rule.has_value(); }

    // The predicate prepared for one computation; for one thread at a time.
    class Evaluator {
    public:
        explicit Evaluator(const ActivityPredicate& predicate);
        bool matches(const ZelmorDatabase::AppActivity& activity, ZelmorDatabase::FoldedTexts& folded) const;
        bool matches(const ZelmorDatabase::TaskActivity& entry) const;

    private:
        const ActivityPredicate& m_predicate;
        std::shared_ptr<ZelmorDatabase::CompiledPredicate> m_compiled;
    };

    bool operator==(const ActivityPredicate&) const = default;

private:
    ActivityPredicate() = default;
    std::optional<ZelmorDatabase::Predicate> m_rule;
    std::set<std::optional<int64_t>> m_projectIDs;
};

} // namespace ZelmorUI
