#include "components/ui/HierarchyBuilder.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace ZelmorUI {

using ZelmorDatabase::DateRangeHolder;

const ZelmorDatabase::ProjectWrapper* HierarchyInput::project(std::optional<int64_t> projectID) const
{
    if (!projectID || !projects) return nullptr;
    return projects->projectsByID().value(*projectID, nullptr);
}

TaskActivityCover::TaskActivityCover(const std::vector<const ZelmorDatabase::TaskActivity*>& entries,
                                     const HierarchyInput& input)
    : m_entries(entries)
{
    double maximum = -std::numeric_limits<double>::infinity();
    for (const auto* entry : m_entries) {
        m_ends.push_back(input.endOf(*entry));
        maximum = std::max(maximum, m_ends.back());
        m_maximumEnds.push_back(maximum);
    }
}

struct HierarchyBuilder::Group {
    explicit Group(std::optional<Specifier> s) : specifier(std::move(s)) {}
    std::optional<Specifier> specifier; // none for the root
    std::vector<std::unique_ptr<Group>> children;
    struct Hash {
        size_t operator()(const Specifier* s) const { return s->hash(); }
    };
    struct Equal {
        bool operator()(const Specifier* a, const Specifier* b) const { return *a == *b; }
    };
    // Keyed by the children's own specifiers.
    std::unordered_map<const Specifier*, Group*, Hash, Equal> childBySpecifier;
    std::vector<ActivityWrapper> activities;
    std::vector<DateRangeHolder> spans;
    double duration = 0;
    double start = 0;
    double end = 0;
    bool hasTime = false;

    Group& child(const Specifier& s)
    {
        const auto found = childBySpecifier.find(&s);
        if (found != childBySpecifier.end()) return *found->second;
        children.push_back(std::make_unique<Group>(s));
        childBySpecifier.emplace(&*children.back()->specifier, children.back().get());
        return *children.back();
    }
    void count(double from, double to)
    {
        duration += to - from;
        if (!hasTime) {
            start = from;
            end = to;
            hasTime = true;
        } else {
            start = std::min(start, from);
            end = std::max(end, to);
        }
    }
};

HierarchyBuilder::HierarchyBuilder(const HierarchyInput& input)
    : m_input(input), m_root(std::make_unique<Group>(std::nullopt))
{
}

HierarchyBuilder::~HierarchyBuilder() = default;

namespace {

template <typename T>
ActivityWrapper wrapIn(const std::shared_ptr<const std::vector<T>>& storage, const T* row)
{
    if (storage && !storage->empty() && row >= storage->data() && row < storage->data() + storage->size())
        return ActivityWrapper(std::shared_ptr<const T>(storage, row));
    return ActivityWrapper(std::make_shared<const T>(*row));
}

} // namespace

ActivityWrapper HierarchyInput::wrap(const ZelmorDatabase::AppActivityWithStrings* activity) const
{
    return wrapIn(appStorage, activity);
}

ActivityWrapper HierarchyInput::wrap(const ZelmorDatabase::TaskActivity* entry) const
{
    return wrapIn(taskStorage, entry);
}

double HierarchyInput::endOf(const ZelmorDatabase::TaskActivity& entry) const
{
    return entry.endDate.value_or(std::max(now, entry.startDate));
}

void HierarchyBuilder::add(const Path& path, ActivityWrapper activity, double start, double end,
                           size_t uncountedLevels)
{
    const double from = std::max(start, m_input.dateRange.startDate);
    const double to = std::min(end, m_input.dateRange.endDate);
    if (!(from < to)) return;
    Group* group = m_root.get();
    if (uncountedLevels == 0) group->count(from, to);
    size_t level = 0;
    for (const Specifier* specifier : path) {
        group = &group->child(*specifier);
        if (++level > uncountedLevels) group->count(from, to);
    }
    group->activities.push_back(std::move(activity));
    group->spans.push_back({from, to});
}

void HierarchyBuilder::startWithProject(Path& path, std::optional<int64_t> projectID, bool nested)
{
    path.clear();
    for (const Specifier& specifier : projectPath(projectID, nested))
        path.push_back(&specifier);
}

const std::vector<HierarchyBuilder::Specifier>&
HierarchyBuilder::projectPath(std::optional<int64_t> projectID, bool nested)
{
    if (!projectID) {
        if (m_unassignedPath.empty()) m_unassignedPath.push_back(Specifier::project(std::nullopt, nullptr));
        return m_unassignedPath;
    }
    auto& cache = m_projectPaths[nested ? 1 : 0];
    const auto found = cache.find(*projectID);
    if (found != cache.end()) return found->second;
    std::vector<Specifier> path;
    const ZelmorDatabase::ProjectWrapper* wrapper = m_input.project(projectID);
    // Node ids outlive trees (lists remember collapsed rows): they keep the projects.
    const auto retained = [&](const ZelmorDatabase::ProjectWrapper* p) {
        return p ? std::shared_ptr<const ZelmorDatabase::ProjectWrapper>(m_input.projects, p) : nullptr;
    };
    if (nested && wrapper) {
        std::vector<const ZelmorDatabase::ProjectWrapper*> chain;
        for (const auto* p = wrapper; p; p = p->parent)
            chain.insert(chain.begin(), p);
        for (const auto* p : chain)
            path.push_back(Specifier::project(
                p->backingEntity ? std::optional(p->backingEntity->id) : std::nullopt, retained(p)));
    } else {
        // A project the store no longer has keeps a row of its own (by its id).
        path.push_back(Specifier::project(projectID, retained(wrapper)));
    }
    return cache.emplace(*projectID, std::move(path)).first->second;
}

std::unique_ptr<ActivityListHierarchyNode>
HierarchyBuilder::makeNode(Group& group, const DetailedGroupSpecifierChain& parentID,
                           const HierarchySortDescriptor& sortDescriptor, bool absorb)
{
    std::unique_ptr<ActivityListHierarchyNode> node(new ActivityListHierarchyNode);
    Group* current = &group;
    std::vector<Specifier> types;
    // The groups are spent: their specifiers move into the tree.
    group.childBySpecifier.clear();
    if (current->specifier) types.push_back(std::move(*current->specifier));
    // A group of one child (and nothing of its own) shows as that child's row.
    while (absorb && current->specifier && current->children.size() == 1 && current->activities.empty()) {
        current = current->children.front().get();
        current->childBySpecifier.clear();
        types.push_back(std::move(*current->specifier));
    }
    node->m_id = DetailedGroupSpecifierChain(parentID, std::move(types));
    node->m_duration = current->duration;
    if (current->hasTime) node->m_dateRange = DateRangeHolder{current->start, current->end};
    node->m_ownActivities = std::move(current->activities);
    node->m_ownSpans = std::move(current->spans);
    node->m_children.reserve(current->children.size());
    for (auto& child : current->children)
        node->m_children.push_back(makeNode(*child, node->m_id, sortDescriptor, absorb));
    std::stable_sort(node->m_children.begin(), node->m_children.end(),
                     [&](const std::unique_ptr<ActivityListHierarchyNode>& a,
                         const std::unique_ptr<ActivityListHierarchyNode>& b) {
                         return sortDescriptor.goesBefore(*a, *b);
                     });
    node->m_childItems.reserve(node->m_children.size());
    int index = 0;
    for (auto& child : node->m_children) {
        child->m_parent = node.get();
        child->m_indexInParent = index++;
        node->m_childItems.push_back(child.get());
    }
    return node;
}

std::shared_ptr<ActivityListHierarchyNode>
HierarchyBuilder::finish(const HierarchySortDescriptor& sortDescriptor, bool absorbSingleElementChildren)
{
    std::shared_ptr<ActivityListHierarchyNode> root =
        makeNode(*m_root, DetailedGroupSpecifierChain(), sortDescriptor, absorbSingleElementChildren);
    root->m_projects = m_input.projects;
    m_root = std::make_unique<Group>(std::nullopt);
    return root;
}

} // namespace ZelmorUI
