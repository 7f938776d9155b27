#pragma once

#include "components/ui/ActivityListHierarchyNode.h"
#include "components/ui/ActivityPasteboard.h"
#include "components/ui/FlatActivityHolder.h"
#include "components/ui/HierarchicalActivityHolder.h"
#include "components/ui/HierarchyBuilder.h"

#include <QString>

#include <memory>
#include <vector>

namespace lists_test {

using Specifier = ZelmorUI::DetailedGroupSpecifierWithHash;

// One activity of `seconds` filed under a path of groups: "p1" a project by id,
// "p-" the unassigned project, anything else an application of that name.
struct Entry {
    QStringList path;
    double seconds;
};

inline ZelmorUI::ActivityWrapper activity(int64_t id, double start, double end, const QString& application)
{
    ZelmorDatabase::AppActivityWithStrings value;
    value.activity.id = id;
    value.activity.startDate = start;
    value.activity.endDate = end;
    value.activity.bundleIdentifier = application;
    return ZelmorUI::ActivityWrapper(value);
}

// A tree as a grouping would build it; the same entries give a tree of equal ids
// (but new objects) every time. The activities are numbered from 1, or take
// `activityIDs` (a store's) in order.
inline std::shared_ptr<ZelmorUI::ActivityListHierarchyNode>
buildTree(const std::vector<Entry>& entries, const std::vector<int64_t>& activityIDs = {})
{
    ZelmorUI::HierarchyInput input;
    input.dateRange = {0, 1e9};
    ZelmorUI::HierarchyBuilder builder(input);
    double start = 0;
    int64_t id = 1;
    for (const Entry& entry : entries) {
        std::vector<Specifier> path;
        for (const QString& part : entry.path) {
            if (part == QLatin1String("p-"))
                path.push_back(Specifier::project(std::nullopt, nullptr));
            else if (part.startsWith(QLatin1Char('p')) && part.mid(1).toLongLong() > 0)
                path.push_back(Specifier::project(part.mid(1).toLongLong(), nullptr));
            else if (part == QLatin1String("[apps]"))
                path.push_back(Specifier::appActivities());
            else
                path.push_back(Specifier::application(part, part));
        }
        ZelmorUI::HierarchyBuilder::Path pointers;
        for (const Specifier& specifier : path)
            pointers.push_back(&specifier);
        const int64_t activityID = size_t(id - 1) < activityIDs.size() ? activityIDs[size_t(id - 1)] : id;
        ++id;
        builder.add(pointers, activity(activityID, start, start + entry.seconds, entry.path.last()), start,
                    start + entry.seconds);
        start += entry.seconds;
    }
    return builder.finish(ZelmorUI::durationPrototype(), false);
}

// A hierarchical holder whose trees the test hands over. Each new tree replaces
// (and frees) the one before, as the real holder's delivery does.
class TreeHolder : public ZelmorUI::HierarchicalActivityHolder {
public:
    bool writes = true;

    void setTree(std::shared_ptr<const ZelmorUI::ActivityListHierarchyNode> root)
    {
        output().accept(Output{{0, 1e9}, nullptr, std::move(root)});
    }

    int numberOfChildren(Item item) const override { return int(children(item).size()); }
    const std::vector<Item>& children(Item item) const override
    {
        if (!item) return root() ? root()->childItems() : noItems();
        return static_cast<const ZelmorUI::ActivityListHierarchyNode*>(item)->childItems();
    }
    bool isItemExpandable(Item item) const override { return numberOfChildren(item) > 0; }
    bool writeItems(const std::vector<Item>& items, platform::ui::Pasteboard& pasteboard) const override
    {
        return writes && ZelmorUI::ActivityPasteboard::writeItems(items, pasteboard);
    }
};

// A flat holder whose lists the test hands over.
class ListHolder : public ZelmorUI::FlatActivityHolder {
public:
    void setList(std::optional<ActivityList> list)
    {
        m_items.clear();
        if (list)
            for (const auto& item : list->items)
                m_items.push_back(item.get());
        data().accept(std::move(list));
    }
    int numberOfChildren(Item item) const override { return int(children(item).size()); }
    const std::vector<Item>& children(Item item) const override { return item ? noItems() : m_items; }
    bool writeItems(const std::vector<Item>&, platform::ui::Pasteboard&) const override { return false; }

private:
    std::vector<Item> m_items;
};

inline std::shared_ptr<const ZelmorUI::FlatActivityGroupProtocol> flatRow(const QString& application,
                                                                          double seconds)
{
    ZelmorUI::FlatAppActivityGroupingModeNodeType type;
    type.kind = ZelmorUI::FlatAppActivityGroupingModeNodeType::Kind::application;
    type.value = application;
    return std::make_shared<ZelmorUI::FlatAppActivityGroup>(
        type, std::vector<ZelmorUI::ActivityWrapper>{activity(1, 0, seconds, application)},
        std::vector<ZelmorDatabase::DateRangeHolder>{{0, seconds}}, seconds);
}

} // namespace lists_test
