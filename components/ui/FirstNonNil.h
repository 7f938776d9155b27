#pragma once

#include <iterator>
#include <optional>

namespace ZelmorUI {

// The first result of the function, applied to the entries in order, that holds
// a value; the function is not applied to the entries after it. The function
// returns a std::optional (or anything that tests false when empty).
template <typename List, typename Function>
auto firstNonNil(const List& list, Function&& function) -> decltype(function(*std::begin(list)))
{
    for (const auto& entry : list)
        if (auto result = function(entry)) return result;
    return {};
}

} // namespace ZelmorUI
