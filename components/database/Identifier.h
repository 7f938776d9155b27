#pragma once

#include <QHashFunctions>

#include <compare>
#include <cstdint>
#include <functional>

namespace ZelmorDatabase {

// The id of an entity of type T: ids of different entities do not mix.
template <typename T> struct Identifier {
    int64_t value = 0;

    constexpr Identifier() = default;
    constexpr explicit Identifier(int64_t v) : value(v) {}
    auto operator<=>(const Identifier&) const = default;
};

template <typename T> size_t qHash(const Identifier<T>& identifier, size_t seed = 0)
{
    return ::qHash(identifier.value, seed);
}

} // namespace ZelmorDatabase

template <typename T> struct std::hash<ZelmorDatabase::Identifier<T>> {
    size_t operator()(const ZelmorDatabase::Identifier<T>& identifier) const noexcept
    {
        return std::hash<int64_t>()(identifier.value);
    }
};
