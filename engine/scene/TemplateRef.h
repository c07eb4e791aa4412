#pragma once
// A reference to a template (a reusable object tree from assets/templates/), copied into a
// scene with Instantiate().

#include <memory>
#include <string>

namespace engine {

struct ObjectDef;
class Prototype;

struct TemplateRef {
    std::string name;                      // e.g. "enemies/RobotBullet"
    std::shared_ptr<const ObjectDef> def;  // parsed and validated when the reference was bound
    std::shared_ptr<const Prototype> prototype;  // built from def once; what copies are made from
    bool IsSet() const { return def != nullptr; }
};

}  // namespace engine
