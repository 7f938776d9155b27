#pragma once

#include "components/ui/Group.h"

#include <QString>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace ZelmorUI {

// What a chart of one number per group draws: a message in place of the chart, or
// the groups in x order with their numbers (seconds or a productivity score; none
// for a group without time). Time per unit also carries the range's total and its
// average per unit.
template <class Grouper> struct GraphDataHolder {
    struct Entry {
        Group group;
        std::optional<double> value;
        bool operator==(const Entry&) const = default;
    };
    struct Data {
        std::vector<Entry> groups;
        std::optional<double> total;
        std::optional<double> averagePerUnit;
        bool operator==(const Data&) const = default;
    };

    Grouper grouper;
    std::variant<QString, Data> contents;

    static GraphDataHolder message(Grouper grouper, QString text)
    {
        return GraphDataHolder{std::move(grouper), std::move(text)};
    }

    const Data* data() const { return std::get_if<Data>(&contents); }
    const QString* messageText() const { return std::get_if<QString>(&contents); }

    bool operator==(const GraphDataHolder&) const = default;
};

} // namespace ZelmorUI
