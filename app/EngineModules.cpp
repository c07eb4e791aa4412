#include "app/EngineModules.h"

#include "app/Services.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/UiModule.h"

namespace app {

void RegisterEngineModules(Services& s) {
    engine::RegisterPhysicsComponents(s.registry);
    engine::AddPhysicsSystem(s.systems);
    s.registry.Register<engine::Terrain>();
    engine::RegisterAudioComponents(s.registry);
    engine::RegisterAudioAssets(*s.assets);
    engine::AddAudioSystem(s.systems);
    engine::RegisterGraphicsComponents(s.registry);
    engine::AddGraphicsSystems(s.systems);
    engine::RegisterCameraComponents(s.registry);
    engine::RegisterUiComponents(s.registry);
    engine::RegisterUiAssets(*s.assets);
    s.systems.Add(engine::MakeUiSystem);
}

}  // namespace app
