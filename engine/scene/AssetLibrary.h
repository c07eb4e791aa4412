#pragma once
// Named assets (sound clips, sprites, ...) loaded on first use and shared. Each subsystem
// registers a loader for its asset type under a kind name used in messages. Safe to use from
// the background scene loader.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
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
        std::lock_guard lock(_mutex);
        auto it = _caches.find(std::type_index(typeid(T)));
        if (it == _caches.end()) {
            error = "no loader for assets of this kind";
            return nullptr;
        }
        auto& cache = static_cast<Cache<T>&>(*it->second);  // keyed by type: the cast is exact
        if (auto found = cache.items.find(name); found != cache.items.end()) return found->second;
        auto asset = cache.loader(name, error);
        if (asset) cache.items.emplace(name, asset);
        else if (error.empty()) error = "no " + cache.kind + " named \"" + name + "\"";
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
    };
    std::string _root;
    std::mutex _mutex;
    std::map<std::type_index, std::unique_ptr<CacheBase>> _caches;
};

}  // namespace engine
