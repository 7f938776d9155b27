#include "components/database/FiltersHolder.h"

#include "components/database/EntityRows.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <functional>

namespace ZelmorDatabase {

FiltersHolder::FiltersHolder(const std::vector<Filter>& liveFilters)
{
    QHash<int64_t, std::vector<const Filter*>> childrenOf;
    std::vector<const Filter*> roots;
    for (const Filter& f : liveFilters)
        (f.parentID ? childrenOf[*f.parentID] : roots).push_back(&f);
    auto order = [](const Filter* a, const Filter* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->id < b->id;
    };
    std::sort(roots.begin(), roots.end(), order);
    std::function<FilterWrapper*(const Filter&, FilterWrapper*)> build = [&](const Filter& f,
                                                                             FilterWrapper* parent) {
        FilterWrapper& w = m_storage.emplace_back();
        w.backingEntity = f;
        w.parent = parent;
        m_byID.insert(f.id, &w);
        auto children = childrenOf.value(f.id);
        std::sort(children.begin(), children.end(), order);
        for (const Filter* child : children)
            w.children.push_back(build(*child, &w));
        return &w;
    };
    for (const Filter* root : roots)
        m_roots.push_back(build(*root, nullptr));
}

std::shared_ptr<const FiltersHolder> FiltersHolder::fetch(SQLite::Database& connection)
{
    static const std::string sql =
        std::string("SELECT ") + rows::kFilterColumns + " FROM filters WHERE deleted_at IS NULL";
    SQLite::Statement s(connection, sql);
    std::vector<Filter> filters;
    while (s.executeStep())
        filters.push_back(rows::filter(s));
    return std::make_shared<const FiltersHolder>(filters);
}

} // namespace ZelmorDatabase
