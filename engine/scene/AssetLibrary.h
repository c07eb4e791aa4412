#pragma once
// Named assets (sound clips, sprites, ...) loaded on first use and shared. Each subsystem
// registers a loader for its asset type under a kind name used in messages. Safe to use from
// the background scene loader: a loader runs without the library's lock, so a request for
// another asset never waits behind a slow load; a second request for the same asset waits
// for the first one's result.

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>

namespace engine {

class AssetLibrary {
public:
    // Loads asset `name`; on failure returns nullptr and says why in `error`.
    template <class T>
    using Loader = std::function<std::shared_ptr<const T>(const std::string& name, std::string& error)>;

    explicit AssetLibrary(std::string root) : _root(std::move(root)) {}
    const std::string& Root() const { return _root; }  // the assets/ folder

    template <class T>
    void Register(std::string kindName, Loader<T> loader) {
        std::lock_guard lock(_mutex);
        auto cache = std::make_unique<Cache<T>>();
        cache->kind = std::move(kindName);
        cache->loader = std::move(loader);
        _caches[std::type_index(typeid(T))] = std::move(cache);
    }

    template <class T>
    std::shared_ptr<const T> Get(const std::string& name, std::string& error) {
        std::unique_lock lock(_mutex);
        auto it = _caches.find(std::type_index(typeid(T)));
        if (it == _caches.end()) {
            error = "no loader for assets of this kind";
            return nullptr;
        }
        auto& cache = static_cast<Cache<T>&>(*it->second);  // keyed by type: the cast is exact
        while (true) {
            if (auto found = cache.items.find(name); found != cache.items.end()) return found->second;
            auto loading = cache.loading.find(name);
            if (loading == cache.loading.end()) break;
            if (loading->second == std::this_thread::get_id()) {
                error = cache.kind + " \"" + name + "\" needs itself to load";
                return nullptr;
            }
            _loaded.wait(lock);  // another thread is loading it; a failure is tried again here
        }
        cache.loading.emplace(name, std::this_thread::get_id());
        const Loader<T>& loader = cache.loader;  // registered at start-up, not replaced while loading
        lock.unlock();
        std::shared_ptr<const T> asset;
        try {
            asset = loader(name, error);
        } catch (...) {
            lock.lock();
            cache.loading.erase(name);
            _loaded.notify_all();
            throw;
        }
        lock.lock();
        cache.loading.erase(name);
        if (asset) cache.items.emplace(name, asset);
        else if (error.empty()) error = "no " + cache.kind + " named \"" + name + "\"";
        _loaded.notify_all();
        return asset;
    }

private:
    struct CacheBase {
        virtual ~CacheBase() = default;
        std::string kind;
    };
    template <class T>
    struct Cache final : CacheBase {
        Loader<T> loader;
        std::map<std::string, std::shared_ptr<const T>, std::less<>> items;
        std::map<std::string, std::thread::id, std::less<>> loading;  // and by whom
    };
    std::string _root;
    std::mutex _mutex;
    std::condition_variable _loaded;
    std::map<std::type_index, std::unique_ptr<CacheBase>> _caches;
};

}  // namespace engine
