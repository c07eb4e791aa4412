#pragma once
// Registers every game behaviour under its scene-file name.

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterGameComponents(engine::ComponentRegistry& registry);
}
