#pragma once

#include "components/ui/Group.h"

#include <QString>

#include <map>
#include <utility>
#include <variant>
#include <vector>

namespace ZelmorUI {

// What a stacked bar chart draws: a message in place of the chart, or the groups
// in x order, each with its seconds per item (project or application) and its
// total.
template <class Grouper, class Item> struct StackedGraphDataHolder {
    struct Entry {
        Group group;
        std::map<Item, double> durations;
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
