#pragma once

#include <algorithm>
#include <functional>
#include <span>
#include <vector>

namespace ZelmorDatabase {

// Values kept sorted by a key, for range lookups in O(log n).
template <typename T, typename Key = double> class SortedArray {
public:
    using KeyOf = std::function<Key(const T&)>;

    explicit SortedArray(KeyOf keyOf, std::vector<T> values = {})
        : m_keyOf(std::move(keyOf)), m_values(std::move(values))
    {
        std::stable_sort(m_values.begin(), m_values.end(),
                         [&](const T& a, const T& b) { return m_keyOf(a) < m_keyOf(b); });
    }

    void insert(T value)
    {
        const Key key = m_keyOf(value);
        const auto at = std::upper_bound(m_values.begin(), m_values.end(), key,
                                         [&](const Key& k, const T& v) { return k < m_keyOf(v); });
        m_values.insert(at, std::move(value));
    }

    // The values whose key lies in [from, to).
    std::span<const T> range(const Key& from, const Key& to) const
    {
        const auto first = std::lower_bound(m_values.begin(), m_values.end(), from,
                                            [&](const T& v, const Key& k) { return m_keyOf(v) < k; });
        const auto last = std::lower_bound(first, m_values.end(), to,
                                           [&](const T& v, const Key& k) { return m_keyOf(v) < k; });
        return {first, last};
    }

    const std::vector<T>& values() const { return m_values; }
    size_t size() const { return m_values.size(); }

private:
    KeyOf m_keyOf;
    std::vector<T> m_values;
};

} // namespace ZelmorDatabase
