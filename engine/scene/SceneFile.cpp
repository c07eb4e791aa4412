/*
 * Turns the JSON text of scenes and templates into plain definitions and throws SceneError at the
 * first thing it does not accept. LoadSceneFile reads and parses the text, ParseScene checks the
 * top level, and ParseObject walks the object tree depth first. When an object names a template,
 * ParseObject asks TemplateLibrary::Get, which parses the template's own file with ParseObject
 * again, so the two call each other down a chain of templates. The library keeps finished
 * definitions and prototypes by name under one recursive mutex, shared by all callers.
 */
#include "engine/scene/SceneFile.h"

#include "engine/scene/Prototype.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

std::string Where(const std::string& file, const std::string& path) {
    return file + ": object \"" + path + "\"";
}

const char* JsonKind(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        default: return "something else";
    }
}

// Integers pass as well as fractions, so [1, 2.5, 3] is fine. The array and size tests must come
// before j[0] to j[2], because indexing a const array past its end is undefined.
glm::vec3 ReadVec3(const nlohmann::json& j, const std::string& where, const char* key) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        throw SceneError(where + ", \"" + key + "\": expected [x, y, z], got " + JsonKind(j));
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

}  // namespace

// Binary mode keeps the bytes as they are on disk. An empty file is not an error here: it gives an
// empty string, and the JSON parser has to deal with it.
std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneError(path + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The path argument is the parent's path, empty for a top-level object or a template's root. The
// object's own path is known only once its name is, so checks made before that report the parent's
// path.
ObjectDef ParseObject(const nlohmann::json& j, const std::string& file, const std::string& path,
                      const ComponentRegistry& registry, TemplateLibrary& templates) {
    if (!j.is_object()) throw SceneError(Where(file, path) + ": expected an object, got " + JsonKind(j));
    ObjectDef def;
    def.file = file;
    {
        // A first guess at the object's path, used only in the message below. The name has not
        // been checked yet, so one that is not a string is passed over here and refused further
        // down.
        std::string named = path;
        if (j.contains("name") && j["name"].is_string())
            named = path.empty() ? j["name"].get<std::string>() : path + "/" + j["name"].get<std::string>();
        static const std::set<std::string> known = {"name", "tag", "active", "position", "rotation",
                                                    "scale", "components", "children", "template", "set"};
        // Runs before any key is read, so a misspelt "postion" stops the load instead of leaving
        // the object silently at its default place.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!known.count(it.key())) throw SceneError(Where(file, named) + ": unknown key \"" + it.key() + "\"");
    }
    std::string here = path;
    if (j.contains("name")) {
        if (!j["name"].is_string()) throw SceneError(Where(file, path) + ", \"name\": expected a string");
        def.name = j["name"].get<std::string>();
    }
    // Comes before the test for a missing name, because a copy without a name of its own takes the
    // one on the template's root.
    if (j.contains("template")) {
        if (!j["template"].is_string()) throw SceneError(Where(file, path) + ", \"template\": expected a name");
        def.templateName = j["template"].get<std::string>();
        try {
            def.templateDef = templates.Get(def.templateName);
        } catch (const SceneError& e) {
            // Puts the copying object in front of the template's own message. With nested
            // templates each level adds its part, so the text leads from the outermost object down
            // to the real cause.
            throw SceneError(Where(file, path) + ": template \"" + def.templateName + "\": " + e.what());
        }
        if (!def.name && def.templateDef->name) def.name = def.templateDef->name;
    }
    if (!def.name) throw SceneError(Where(file, path) + ": every object needs a \"name\"");
    // From here on messages use the full path: parent "Cars" and name "Sedan" give "Cars/Sedan".
    here = path.empty() ? *def.name : path + "/" + *def.name;

    // Each optional stays empty when its key is absent, so a value left out can still be told from
    // one written out, even if the two would be equal.
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) throw SceneError(Where(file, here) + ", \"tag\": expected a string");
        def.tag = j["tag"].get<std::string>();
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) throw SceneError(Where(file, here) + ", \"active\": expected true or false");
        def.active = j["active"].get<bool>();
    }
    if (j.contains("position")) def.position = ReadVec3(j["position"], Where(file, here), "position");
    if (j.contains("rotation")) def.rotation = ReadVec3(j["rotation"], Where(file, here), "rotation");
    if (j.contains("scale")) def.scale = ReadVec3(j["scale"], Where(file, here), "scale");

    if (j.contains("components")) {
        const auto& list = j["components"];
        if (!list.is_array()) throw SceneError(Where(file, here) + ", \"components\": expected an array");
        for (const auto& c : list) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                throw SceneError(Where(file, here) + ": each component needs a \"type\" name");
            const std::string type = c["type"].get<std::string>();
            if (!registry.Has(type))
                throw SceneError(Where(file, here) + ": unknown component \"" + type + "\"");
            ComponentDef cd;
            cd.type = type;
            // Only the component's type is checked here. Its fields travel on as raw JSON, with
            // "type" removed so that it is not taken for a field.
            cd.fields = c;
            cd.fields.erase("type");
            def.components.push_back(std::move(cd));
        }
    }
    if (j.contains("children")) {
        const auto& list = j["children"];
        if (!list.is_array()) throw SceneError(Where(file, here) + ", \"children\": expected an array");
        // Children get this object's full path as their parent path, and the first bad child ends
        // the whole parse by its exception.
        for (const auto& c : list) def.children.push_back(ParseObject(c, file, here, registry, templates));
    }
    if (j.contains("set")) {
        // An empty templateName means there was no "template" key, since Get throws for an empty
        // name.
        if (def.templateName.empty())
            throw SceneError(Where(file, here) + ": \"set\" is only for template copies");
        const auto& set = j["set"];
        if (!set.is_object()) throw SceneError(Where(file, here) + ", \"set\": expected an object");
        // A JSON object iterates in key order, so the overrides are stored sorted by key and not
        // in the order they were written.
        for (auto it = set.begin(); it != set.end(); ++it) {
            const std::string& key = it.key();
            // The first '#' splits the key: "Wheels/FL#WheelCollider" gives path "Wheels/FL" and
            // component "WheelCollider", while "#Vehicle" gives an empty path, the root. The path
            // is not looked up in the template at this point.
            const size_t hash = key.find('#');
            if (hash == std::string::npos)
                throw SceneError(Where(file, here) + ", \"set\": \"" + key +
                                 "\" should be \"path#Component\" (\"#Component\" for the root)");
            OverrideDef o;
            o.objectPath = key.substr(0, hash);
            o.componentType = key.substr(hash + 1);
            if (!registry.Has(o.componentType))
                throw SceneError(Where(file, here) + ", \"set\": unknown component \"" + o.componentType + "\"");
            if (!it.value().is_object())
                throw SceneError(Where(file, here) + ", \"set\" \"" + key + "\": expected an object of fields");
            o.fields = it.value();
            def.overrides.push_back(std::move(o));
        }
    }
    return def;
}

SceneDef ParseScene(const nlohmann::json& j, const std::string& name, const std::string& file,
                    const ComponentRegistry& registry, TemplateLibrary& templates) {
    if (!j.is_object()) throw SceneError(file + ": a scene file holds an object with \"objects\"");
    SceneDef scene;
    scene.name = name;
    scene.file = file;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "settings" && it.key() != "objects")
            throw SceneError(file + ": unknown key \"" + it.key() + "\"");
    if (j.contains("settings")) {
        const auto& s = j["settings"];
        if (!s.is_object()) throw SceneError(file + ", \"settings\": expected an object");
        for (auto it = s.begin(); it != s.end(); ++it) {
            if (it.key() != "fixedDeltaTime") throw SceneError(file + ", \"settings\": unknown key \"" + it.key() + "\"");
            // Compared after conversion to float, the type it is stored in, so a tiny value that
            // rounds to 0 is refused too.
            if (!it.value().is_number() || it.value().get<float>() <= 0.0f)
                throw SceneError(file + ", \"settings\" \"fixedDeltaTime\": expected seconds > 0");
            scene.fixedDeltaTime = it.value().get<float>();
        }
    }
    // "objects" may be left out, which gives an empty scene.
    if (j.contains("objects")) {
        if (!j["objects"].is_array()) throw SceneError(file + ", \"objects\": expected an array");
        for (const auto& o : j["objects"]) scene.objects.push_back(ParseObject(o, file, "", registry, templates));
    }
    return scene;
}

SceneDef LoadSceneFile(const std::string& path, const std::string& name, const ComponentRegistry& registry,
                       TemplateLibrary& templates) {
    return ParseScene(ParseJson(ReadTextFile(path), path), name, path, registry, templates);
}

std::shared_ptr<const ObjectDef> TemplateLibrary::Get(const std::string& name) {
    // Held for the whole parse. It must be recursive, as ParseObject comes back into Get on the
    // same thread for nested templates. It also means that _loading describes one thread's chain
    // only: another thread waits here and cannot be mistaken for a cycle.
    std::lock_guard lock(_mutex);
    if (auto it = _cache.find(name); it != _cache.end()) return it->second;
    // The name becomes part of a file path, so ".." and a leading slash are refused. The empty
    // test comes first because front() needs at least one character.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
        throw SceneError("\"" + name + "\" is not a template name");
    // If A holds a copy of B and B a copy of A, the calls run Get(A), Get(B), Get(A), and the
    // third finds A still loading.
    if (_loading.count(name)) throw SceneError("template \"" + name + "\" contains itself");
    // Each template in a chain holds the next one's parse on the stack.
    constexpr std::size_t MaxChain = 32;
    // With 32 templates in progress the next one is refused.
    if (_loading.size() >= MaxChain)
        throw SceneError("template \"" + name + "\": templates nested more than " + std::to_string(MaxChain) + " deep");
    _loading.insert(name);
    // Takes the name out again on every way out, including an exception. Otherwise a template that
    // failed once would be reported as containing itself at the next request.
    struct Done {
        std::set<std::string>& s;
        const std::string& n;
        ~Done() { s.erase(n); }
    } done{_loading, name};
    const std::string file = _directory + "/" + name + ".json";
    // Cached only after a complete parse, so a failure leaves nothing behind. The empty path makes
    // object paths in messages start at the template's own root.
    auto def = std::make_shared<ObjectDef>(ParseObject(ParseJson(ReadTextFile(file), file), file, "", *_registry, *this));
    _cache.emplace(name, def);
    return def;
}

std::shared_ptr<const Prototype> TemplateLibrary::PrototypeOf(const std::string& name, const SceneBuilder& builder) {
    // Parsed before any prototype entry exists, so a template that does not parse leaves no entry
    // to clean up.
    std::shared_ptr<const ObjectDef> def = Get(name);
    std::shared_ptr<Prototype> made;
    {
        std::lock_guard lock(_mutex);
        // The insertion decides who builds: the caller that adds the entry fills it, and others
        // return what is there. The null pointer it starts with is replaced under the same lock,
        // so no other thread sees it.
        auto [it, fresh] = _prototypes.try_emplace(name);
        if (!fresh) return it->second;
        it->second = made = std::make_shared<Prototype>();
    }
    // Built without the lock: a slow template holds no one else up. A template met again on the
    // way (one that copies itself) gets this one, not yet ready.
    try {
        made->Fill(builder, *_registry, *def);
    } catch (...) {
        std::lock_guard lock(_mutex);
        // Removes the half-built entry so that the next request starts afresh. Callers that
        // already received the pointer still share ownership of that object.
        _prototypes.erase(name);
        throw;
    }
    return made;
}

}  // namespace engine
