#pragma once
// Counters that stop at their largest value instead of wrapping.

#include <limits>
#include <type_traits>

namespace tavolin {

template <class T>
requires std::is_unsigned_v<T>
constexpr void saturating_add(T& counter, T amount) {
  counter = amount > std::numeric_limits<T>::max() - counter ? std::numeric_limits<T>::max()
                                                             : static_cast<T>(counter + amount);
}

}  // namespace tavolin
