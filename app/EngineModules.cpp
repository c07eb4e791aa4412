/*
 * Plugs the engine's subsystems into one set of services: component types go into the registry,
 * asset loaders into the asset store and system factories into the list of per-scene systems. The
 * order of the system calls is part of the behaviour, since physics is added before navigation and
 * the UI before adverts.
 */
#include "app/EngineModules.h"

#include "app/Services.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/graphics/Graphics.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/UiModule.h"

namespace app {

void RegisterEngineModules(Services& s) {
    engine::RegisterPhysicsComponents(s.registry);
    engine::AddPhysicsSystem(s.systems);
    engine::RegisterNavComponents(s.registry);
    engine::AddNavSystem(s.systems, DefaultCacheDir());  // after physics: agents drive bodies from where they ended
    engine::RegisterAnimComponents(s.registry);
    // Terrain is registered directly by its type; the other components come in through a helper of
    // their subsystem.
    s.registry.Register<engine::Terrain>();
    engine::RegisterAudioComponents(s.registry);
    engine::RegisterAudioAssets(*s.assets, DefaultCacheDir());
    engine::AddAudioSystem(s.systems);
    engine::RegisterGraphicsComponents(s.registry);
    engine::AddGraphicsSystems(s.systems);
    engine::RegisterCameraComponents(s.registry);
    engine::RegisterUiComponents(s.registry);
    engine::RegisterUiAssets(*s.assets, DefaultCacheDir());
    s.systems.Add(engine::MakeUiSystem);
    engine::AddUiFontPreparer(s.systems, s.app);
    engine::AddAdSystem(s.systems, *s.ads);  // after the UI, so a skip click counts this frame
}

}  // namespace app
