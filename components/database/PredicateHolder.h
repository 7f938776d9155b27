#pragma once

#include "components/database/Predicate.h"

#include <QString>

#include <optional>

namespace ZelmorDatabase {

// Where a rule editor reads and writes the one rule it edits.
class PredicateHolder {
public:
    virtual ~PredicateHolder() = default;

    // The stored rule in its stored form (Predicate::toJSON), unparsed: a rule the
    // editor cannot read stays as it is. None when no rule is stored.
    virtual std::optional<QString> predicate() const = 0;
    // None removes the stored rule.
    virtual void setPredicate(const std::optional<Predicate>& predicate) = 0;
};

} // namespace ZelmorDatabase
