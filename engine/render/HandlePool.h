#pragma once
// Slot storage behind MeshId/TextureId, shared by the GL and null renderers. Freed slots are
// reused with a bumped generation, so an id kept past Destroy no longer resolves.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/Handles.h"

namespace engine {

template <typename Handle, typename T>
class HandlePool {
public:
    Handle Add(T value) {
        std::uint32_t index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(_slots.size());
            _slots.emplace_back();
        }
        Slot& slot = _slots[index];
        slot.value = std::move(value);
        ++slot.generation;
        if (slot.generation == 0) slot.generation = 1;  // wrapped: 0 means "none"
        return Handle{index, slot.generation};
    }

    T* Get(Handle id) {
        if (id.generation == 0 || id.index >= _slots.size()) return nullptr;
        Slot& slot = _slots[id.index];
        return slot.generation == id.generation && slot.value ? &*slot.value : nullptr;
    }
    const T* Get(Handle id) const { return const_cast<HandlePool*>(this)->Get(id); }

    // Returns false for a stale or unknown id, which is then left alone.
    bool Remove(Handle id) {
        if (!Get(id)) return false;
        _slots[id.index].value.reset();
        _free.push_back(id.index);
        return true;
    }

    std::size_t LiveCount() const { return _slots.size() - _free.size(); }

    template <typename F>
    void ForEach(F&& f) {
        for (Slot& slot : _slots)
            if (slot.value) f(*slot.value);
    }

private:
    struct Slot {
        std::optional<T> value;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
};

}  // namespace engine
