/*
 * Adds the drawing components to a registry and the effects and render systems to a factory. The
 * factory keeps makers, so it builds no system until one is called with a scene, and the order of
 * the adds is the order they run in.
 */
#include "engine/graphics/Graphics.h"

#include "engine/core/SceneSystem.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshGroup.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SceneCamera.h"
#include "engine/graphics/ParticleEffect.h"
#include "engine/graphics/RenderSystem.h"
#include "engine/graphics/SceneLook.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterGraphicsComponents(ComponentRegistry& r) {
    r.Register<Light>();
    r.Register<MeshRenderer>();
    r.Register<SceneCamera>();
    r.Register<ParticleEffect>();
    r.Register<SceneLook>();
    r.Register<MeshGroup>();
}

// Effects move their particles in AfterFrame; drawing reads them in Render.
void AddGraphicsSystems(SceneSystemFactory& systems) {
    AddEffectsSystem(systems);
    AddRenderSystem(systems);
}

}  // namespace engine
