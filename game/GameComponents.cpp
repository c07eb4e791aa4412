#include "game/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/screens/About.h"
#include "game/screens/IntroAnimator.h"
#include "game/screens/Loading.h"
#include "game/screens/SceneLoader.h"
#include "game/vehicle/Vehicle.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& r) {
    r.Register<SceneLoader::LoadingHost>();
    r.Register<Loading>();
    r.Register<IntroAnimator>();
    r.Register<About>();
    r.Register<Vehicle>();
}

}  // namespace game
