#pragma once
// A small index per type, handed out the first time the type asks for one, so per-scene tables
// (systems, tracked components) are looked up by index instead of by dynamic_cast or name.

#include <cstddef>
#include <type_traits>

namespace engine {

namespace detail {
std::size_t NextTypeSlot();
}

template <class T>
std::size_t TypeSlot() {
    if constexpr (!std::is_same_v<T, std::remove_cv_t<T>>) {
        return TypeSlot<std::remove_cv_t<T>>();
    } else {
        static const std::size_t slot = detail::NextTypeSlot();
        return slot;
    }
}

}  // namespace engine
