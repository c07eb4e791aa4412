#pragma once
// Registers every game behaviour under its scene-file name, and the game's scene preparers.

namespace engine {
class ComponentRegistry;
class SceneSystemFactory;
}  // namespace engine

namespace game {
void RegisterGameComponents(engine::ComponentRegistry& registry);
// Work done on a level where it is built, before it goes live (scenery thinned by the setting).
void AddGamePreparers(engine::SceneSystemFactory& systems);
}  // namespace game
