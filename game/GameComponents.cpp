#include "game/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/controls/KeyboardDriving.h"
#include "game/screens/About.h"
#include "game/screens/IntroAnimator.h"
#include "game/screens/Loading.h"
#include "game/screens/SceneLoader.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/VehicleController.h"
#include "game/vehicle/WheelController.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& r) {
    r.Register<SceneLoader::LoadingHost>();
    r.Register<Loading>();
    r.Register<IntroAnimator>();
    r.Register<About>();
    r.Register<Vehicle>();
    r.Register<VehicleController>();
    r.Register<WheelController>();
    r.Register<KeyboardDriving>();
}

}  // namespace game
