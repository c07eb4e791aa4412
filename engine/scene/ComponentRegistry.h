#pragma once
// Component classes by the names that scene files use.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // T declares `static constexpr std::string_view StaticTypeName`.
    template <class T>
    void Register() {
        Add(std::string(T::StaticTypeName), [] { return std::make_unique<T>(); });
    }
    void Add(std::string name, Factory factory) { _factories[std::move(name)] = std::move(factory); }

    // nullptr for an unknown name.
    std::unique_ptr<Component> Create(std::string_view name) const {
        auto it = _factories.find(name);
        return it == _factories.end() ? nullptr : it->second();
    }
    bool Has(std::string_view name) const { return _factories.find(name) != _factories.end(); }
    // nullptr for an unknown name; stays valid, as the registry is filled once at start-up.
    const Factory* Find(std::string_view name) const {
        auto it = _factories.find(name);
        return it == _factories.end() ? nullptr : &it->second;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& [name, f] : _factories) out.push_back(name);
        return out;
    }

private:
    std::map<std::string, Factory, std::less<>> _factories;
};

}  // namespace engine
