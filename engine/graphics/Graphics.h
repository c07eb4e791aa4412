#pragma once
// Registration of the drawing-related components and systems.

namespace engine {
class ComponentRegistry;
class SceneSystemFactory;

void RegisterGraphicsComponents(ComponentRegistry& registry);
void AddGraphicsSystems(SceneSystemFactory& systems);
}  // namespace engine
