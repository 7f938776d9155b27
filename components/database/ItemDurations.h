#pragma once

#include <QHash>

#include <cstdint>
#include <optional>
#include <variant>

namespace ZelmorDatabase {

// Seconds per item (a project, an application, ...), the total, and the time of
// what belongs to no item when the caller counts it.
class ItemDurations {
public:
    struct Unassigned {
        bool operator==(const Unassigned&) const = default;
    };
    struct Total {
        bool operator==(const Total&) const = default;
    };
    // An item's id, the unassigned time, or the total.
    using Item = std::variant<int64_t, Unassigned, Total>;

    explicit ItemDurations(bool countsUnassigned = false) : m_countsUnassigned(countsUnassigned) {}

    // Adds to an item (none: to the unassigned time, when counted) and to the total.
    void add(std::optional<int64_t> item, double seconds)
    {
        if (item)
            m_seconds[*item] += seconds;
        else if (!m_countsUnassigned)
            return;
        else
            m_unassigned = m_unassigned.value_or(0) + seconds;
        m_total += seconds;
    }

    double duration(const Item& item) const
    {
        if (const auto* id = std::get_if<int64_t>(&item)) return m_seconds.value(*id);
        if (std::holds_alternative<Unassigned>(item)) return m_unassigned.value_or(0);
        return m_total;
    }
    const QHash<int64_t, double>& perItem() const { return m_seconds; }
    double total() const { return m_total; }
    // None unless unassigned time is counted.
    std::optional<double> unassigned() const
    {
        return m_countsUnassigned ? std::optional<double>(m_unassigned.value_or(0)) : std::nullopt;
    }

private:
    bool m_countsUnassigned;
    QHash<int64_t, double> m_seconds;
    std::optional<double> m_unassigned;
    double m_total = 0;
};

} // namespace ZelmorDatabase
