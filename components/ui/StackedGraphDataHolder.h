#pragma once

#include "components/database/ItemDurations.h"
#include "components/ui/Group.h"

#include <QString>

#include <map>
#include <utility>
#include <variant>
#include <vector>

namespace ZelmorUI {

// Identifiers in ascending order, then the unassigned time, then the total.
struct ItemDurationsItemOrder {
    bool operator()(const ZelmorDatabase::ItemDurations::Item& a,
                    const ZelmorDatabase::ItemDurations::Item& b) const
    {
        if (a.index() != b.index()) return a.index() < b.index();
        const auto* left = std::get_if<int64_t>(&a);
        return left && *left < std::get<int64_t>(b);
    }
};

// What a stacked bar chart draws: a message in place of the chart, or the groups
// in x order, each with its seconds per item (a project or an application
// identifier, or the unassigned time) and its total.
template <class Grouper> struct StackedGraphDataHolder {
    using Item = ZelmorDatabase::ItemDurations::Item;
    using Durations = std::map<Item, double, ItemDurationsItemOrder>;

    struct Entry {
        Group group;
        Durations durations;
        double total = 0;
        bool operator==(const Entry&) const = default;
    };

    Grouper grouper;
    std::variant<QString, std::vector<Entry>> contents;

    static StackedGraphDataHolder message(Grouper grouper, QString text)
    {
        return StackedGraphDataHolder{std::move(grouper), std::move(text)};
    }

    const std::vector<Entry>* data() const { return std::get_if<std::vector<Entry>>(&contents); }
    const QString* messageText() const { return std::get_if<QString>(&contents); }

    bool operator==(const StackedGraphDataHolder&) const = default;
};

} // namespace ZelmorUI
