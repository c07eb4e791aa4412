/*
 * Points the game's static classes at one set of services and clears those pointers on
 * destruction; the services must outlive this object, or the statics would be left pointing at
 * freed memory.
 */
#include "app/GameStatics.h"

#include "app/Services.h"
#include "game/ads/AdPlacements.h"
#include "game/progress/GameController.h"
#include "game/screens/SceneLoader.h"

namespace app {

GameStatics::GameStatics(Services& s) {
    game::GameController::UseServices(s.prefs.get(), &s.input, &s.platform);
    game::SceneLoader::UseScenes(s.scenes.get());
    game::AdPlacements::UseServices(s.ads.get(), &s.platform);
}

GameStatics::~GameStatics() {
    game::SceneLoader::UseScenes(nullptr);
    game::AdPlacements::UseServices(nullptr, nullptr);
    game::GameController::UseServices(nullptr, nullptr, nullptr);
}

}  // namespace app
