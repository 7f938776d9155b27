#pragma once

#include "components/database/FilterWrapper.h"

#include <SQLiteCpp/Database.h>

#include <QHash>
#include <deque>
#include <memory>
#include <vector>

namespace ZelmorDatabase {

// The live saved filters as a tree, immutable once built.

class FiltersHolder {
public:
    explicit FiltersHolder(const std::vector<Filter>& liveFilters);
    static std::shared_ptr<const FiltersHolder> fetch(SQLite::Database& connection);

    const std::vector<const FilterWrapper*>& roots() const { return m_roots; }
    const FilterWrapper* wrapper(int64_t filterID) const { return m_byID.value(filterID); }

private:
    std::deque<FilterWrapper> m_storage;
    std::vector<const FilterWrapper*> m_roots;
    QHash<int64_t, const FilterWrapper*> m_byID;
};

} // namespace ZelmorDatabase
