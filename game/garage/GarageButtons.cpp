#include "game/garage/GarageButtons.h"

#include "engine/scene/Reflect.h"
#include "game/ads/GaragePlayInterstitial.h"
#include "game/garage/GarageController.h"
#include "game/progress/GameController.h"
#include "game/screens/SceneLoader.h"

namespace game {

void LeftAndRightButton::Reflect(engine::FieldVisitor& f) { f.Field("left", left); }

void LeftAndRightButton::ButtonListener() { GarageController::TargetIndex += left ? -1 : 1; }

void PlayGameButton::Create() {
    ButtonBehaviour::Create();
    _interstitial = GaragePlayInterstitial::Create();
    _interstitial->Initialize();
}

void PlayGameButton::OnDestroyed() {
    if (_interstitial) _interstitial->CallOff();
    _interstitial.reset();
}

Scenes PlayGameButton::SceneFor(int level) {
    switch (level) {
        case 2: return Scenes::Level2;
        case 3: return Scenes::Level3;
        case 4: return Scenes::Level4;
        default: return Scenes::Level1;
    }
}

void PlayGameButton::ButtonListener() {
    const Scenes scene = SceneFor(GameController::CurrentPlayingLevel);
    if (GameController::CanUseCar()) SceneLoader::Load(scene);
}

}  // namespace game
