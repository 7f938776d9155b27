#pragma once

#include "components/database/PredicateHolder.h"

// The exclusion rule as the rule editor sees it: kept only in the tracker's
// preferences (HelperPreferences::exclusionsPredicate), where the tracker reads it.
class ExclusionsPredicateHolder : public ZelmorDatabase::PredicateHolder {
public:
    // Made on first use, kept for the process's life.
    static ExclusionsPredicateHolder& shared();

    std::optional<QString> predicate() const override;
    // Logs "ExclusionsPredicateHolder.setPredicate", then stores the rule; none
    // removes it.
    void setPredicate(const std::optional<ZelmorDatabase::Predicate>& predicate) override;

private:
    ExclusionsPredicateHolder() = default;
};
