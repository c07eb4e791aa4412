/*
 * Hands each call the next unused index.
 */
#include "engine/core/TypeSlot.h"

#include <atomic>

namespace engine::detail {

std::size_t NextTypeSlot() {
    static std::atomic<std::size_t> next{0};
    // Relaxed suffices: only uniqueness matters here.
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine::detail
