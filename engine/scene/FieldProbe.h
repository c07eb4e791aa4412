#pragma once
// Reads one declared field of a component as text, for scripted checks and debugging.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Component;

// Numbers print with up to 9 significant digits, booleans as true/false, enums by member name,
// vectors as "x y z", references as the target's path (or "null"). nullopt when the component
// declares no such field.
std::optional<std::string> FieldAsText(Component& component, std::string_view field);

}  // namespace engine
