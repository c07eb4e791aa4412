#pragma once
// Storage behind the physics ids: slots reused after removal, each with a generation that
// changes on removal so old ids stop matching.

#include <cstdint>
#include <utility>
#include <vector>

namespace engine::physics_detail {

template <class T>
class SlotPool {
public:
    struct Slot {
        T value{};
        uint32_t generation = 1;
        bool live = false;
    };

    // Returns the slot index; the generation is Generation(index).
    uint32_t Add(T&& value) {
        uint32_t index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
        } else {
            index = static_cast<uint32_t>(_slots.size());
            _slots.emplace_back();
        }
        Slot& slot = _slots[index];
        slot.value = std::move(value);
        slot.live = true;
        ++_liveCount;
        return index;
    }

    void Remove(uint32_t index) {
        Slot& slot = _slots[index];
        slot.value = T{};
        slot.live = false;
        if (++slot.generation == 0) slot.generation = 1;
        _free.push_back(index);
        --_liveCount;
    }

    T* Get(uint32_t index, uint32_t generation) {
        if (index >= _slots.size()) return nullptr;
        Slot& slot = _slots[index];
        return (slot.live && slot.generation == generation) ? &slot.value : nullptr;
    }
    const T* Get(uint32_t index, uint32_t generation) const {
        return const_cast<SlotPool*>(this)->Get(index, generation);
    }

    // Slot access by index alone, for ids the world stored itself.
    bool IsLive(uint32_t index) const { return index < _slots.size() && _slots[index].live; }
    T& At(uint32_t index) { return _slots[index].value; }
    const T& At(uint32_t index) const { return _slots[index].value; }
    uint32_t Generation(uint32_t index) const { return _slots[index].generation; }
    uint32_t Capacity() const { return static_cast<uint32_t>(_slots.size()); }
    size_t LiveCount() const { return _liveCount; }

private:
    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    size_t _liveCount = 0;
};

}  // namespace engine::physics_detail
