#pragma once
// Slots reused after removal, each with a generation, so an id (index + generation) kept past
// its value's end stops matching instead of reaching the next value in that slot. The one rule
// for every id table in the engine (scene objects, physics bodies, colliders and wheels, their
// owners, renderer meshes and textures, sound sources): a slot's generation starts at 1 and goes
// up when its value is removed, skipping 0, so 0 is never a live generation. Removal never
// allocates: the free list has room for every slot.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class GenerationalPool {
public:
    // A free slot now holding `value`; its generation is Generation(index).
    std::uint32_t Add(T value) {
        std::uint32_t index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(_slots.size());
            _slots.emplace_back();
            _free.reserve(_slots.capacity());
        }
        Slot& slot = _slots[index];
        slot.value = std::move(value);
        slot.live = true;
        ++_liveCount;
        return index;
    }

    // Removes the live value at `index` (it is reset to T{} first, then the slot turns over).
    void Remove(std::uint32_t index) {
        Slot& slot = _slots[index];
        slot.value = T{};
        slot.live = false;
        if (++slot.generation == 0) slot.generation = 1;
        _free.push_back(index);
        --_liveCount;
    }
    // False, and nothing changes, for a stale or unknown id.
    bool Remove(std::uint32_t index, std::uint32_t generation) {
        if (!Get(index, generation)) return false;
        Remove(index);
        return true;
    }

    T* Get(std::uint32_t index, std::uint32_t generation) {
        if (index >= _slots.size()) return nullptr;
        Slot& slot = _slots[index];
        return (slot.live && slot.generation == generation) ? &slot.value : nullptr;
    }
    const T* Get(std::uint32_t index, std::uint32_t generation) const {
        return const_cast<GenerationalPool*>(this)->Get(index, generation);
    }

    // Slot access by index alone, for ids the owner stored itself.
    bool IsLive(std::uint32_t index) const { return index < _slots.size() && _slots[index].live; }
    T& At(std::uint32_t index) { return _slots[index].value; }
    const T& At(std::uint32_t index) const { return _slots[index].value; }
    std::uint32_t Generation(std::uint32_t index) const { return _slots[index].generation; }
    std::uint32_t Capacity() const { return static_cast<std::uint32_t>(_slots.size()); }
    std::size_t LiveCount() const { return _liveCount; }

    template <class F>
    void ForEachLive(F&& f) {
        for (Slot& slot : _slots)
            if (slot.live) f(slot.value);
    }
    // Drops every value (in slot order) and every slot.
    void Clear() {
        _slots.clear();
        _free.clear();
        _liveCount = 0;
    }

private:
    struct Slot {
        T value{};
        std::uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    std::size_t _liveCount = 0;
};

}  // namespace engine
