#pragma once
// Reading scene and template files into definitions (SceneDef.h), refusing anything that
// is not understood.

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneDef.h"
#include "engine/scene/SceneError.h"

namespace engine {

class Prototype;
class SceneBuilder;

// Templates by name ("cars/Sedan" is <dir>/cars/Sedan.json), parsed once and shared.
// Thread-safe.
class TemplateLibrary {
public:
    TemplateLibrary(std::string directory, const ComponentRegistry& registry)
        : _directory(std::move(directory)), _registry(&registry) {}
    std::shared_ptr<const ObjectDef> Get(const std::string& name);  // throws SceneError
    const std::string& Directory() const { return _directory; }
    // The template built once by `builder` (which proves it loads) and kept for copies. A
    // template met again while its own is being built gets that one, not yet Ready. Throws
    // SceneError; a template that failed is tried again when next asked for.
    std::shared_ptr<const Prototype> PrototypeOf(const std::string& name, const SceneBuilder& builder);

private:
    std::string _directory;
    const ComponentRegistry* _registry;
    std::recursive_mutex _mutex;
    std::map<std::string, std::shared_ptr<const ObjectDef>> _cache;
    std::set<std::string> _loading;
    std::map<std::string, std::shared_ptr<Prototype>> _prototypes;
};

// Reads a whole file; throws SceneError naming it when it cannot be read.
std::string ReadTextFile(const std::string& path);
// Parses JSON text; a syntax error, a number no float holds or nesting deeper than 128 becomes
// a SceneError with file, line and column, and the object, component and field when known.
nlohmann::json ParseJson(const std::string& text, const std::string& file);

SceneDef ParseScene(const nlohmann::json& json, const std::string& name, const std::string& file,
                    const ComponentRegistry& registry, TemplateLibrary& templates);
SceneDef LoadSceneFile(const std::string& path, const std::string& name,
                       const ComponentRegistry& registry, TemplateLibrary& templates);
ObjectDef ParseObject(const nlohmann::json& json, const std::string& file, const std::string& path,
                      const ComponentRegistry& registry, TemplateLibrary& templates);

}  // namespace engine
