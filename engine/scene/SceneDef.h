#pragma once
// Scene files as plain data, before any live object exists.
//
// A scene file:
//   { "settings": { "fixedDeltaTime": 0.02 },
//     "objects": [ <object>, ... ] }
// An object:
//   { "name": "Car", "tag": "Vehicle", "active": false,
//     "position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z],
//     "components": [ { "type": "RigidBody", "mass": 1350 }, ... ],
//     "children": [ <object>, ... ] }
// or a copy of a template with changes:
//   { "template": "cars/Sedan", "name": "Sedan", "position": [...],
//     "set": { "#Vehicle": { "motorTorque": 1500 }, "Wheels/FL#WheelCollider": { ... } },
//     "components": [...], "children": [...] }
//
// Field values of a reference type are paths: "/A/B" from the root of the file (the scene, or
// the template's own root object), "B/C" or "../B" from the object holding the component, "."
// for that object itself; templates and assets by name; null for none.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace engine {

struct ObjectDef;

struct ComponentDef {
    std::string type;
    nlohmann::json fields;  // the component's entry without "type"
};

struct OverrideDef {
    std::string objectPath;     // below the template root; empty for the root
    std::string componentType;
    nlohmann::json fields;
};

struct ObjectDef {
    std::string file;  // where it was written, for messages
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<bool> active;
    std::optional<glm::vec3> position;
    std::optional<glm::vec3> rotation;  // Euler degrees
    std::optional<glm::vec3> scale;
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
    // A template copy:
    std::string templateName;
    std::shared_ptr<const ObjectDef> templateDef;
    std::vector<OverrideDef> overrides;
};

struct SceneDef {
    std::string name;
    std::string file;
    std::optional<float> fixedDeltaTime;
    std::vector<ObjectDef> objects;
};

}  // namespace engine
