#pragma once
// Slot storage behind MeshId/TextureId, shared by the GL and null renderers. Freed slots are
// reused with a new generation (GenerationalPool), so an id kept past Destroy no longer resolves.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/GenerationalPool.h"
#include "engine/render/Handles.h"

namespace engine {

template <typename Handle, typename T>
class HandlePool {
public:
    Handle Add(T value) {
        const std::uint32_t index = _pool.Add(std::move(value));
        return Handle{index, _pool.Generation(index)};
    }
    T* Get(Handle id) { return _pool.Get(id.index, id.generation); }
    const T* Get(Handle id) const { return _pool.Get(id.index, id.generation); }
    // Returns false for a stale or unknown id, which is then left alone.
    bool Remove(Handle id) { return _pool.Remove(id.index, id.generation); }
    std::size_t LiveCount() const { return _pool.LiveCount(); }
    template <typename F>
    void ForEach(F&& f) {
        _pool.ForEachLive(std::forward<F>(f));
    }

private:
    GenerationalPool<T> _pool;
};

}  // namespace engine
