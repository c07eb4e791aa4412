/*
 * Turns garage clicks into a change of car or a level load. The browse buttons only move the
 * static GarageController::TargetIndex, from which the controller's own frame sets the current
 * car. The play button reads that car and the picked level when pressed, then either loads the
 * scene or raises a refusal that its Frame later takes down.
 */
#include "game/garage/GarageButtons.h"

#include "engine/core/App.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Text.h"
#include "game/ads/GaragePlayInterstitial.h"
#include "game/garage/GarageController.h"
#include "game/garage/GarageFormat.h"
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
    // Called off before the pointer is dropped, since reset alone would not end an advert that
    // something else still holds.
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

void PlayGameButton::Reflect(engine::FieldVisitor& f) {
    f.Field("lockedMessage", lockedMessage);
    f.Field("messageSeconds", messageSeconds, {.unit = "s", .min = 0});
}

void PlayGameButton::Frame() {
    engine::Text* message = lockedMessage.Get();
    if (!message || !message->Object().ActiveSelf()) return;
    // Unscaled time keeps the countdown running even at a time scale of zero.
    _messageLeft -= GetApp().time.unscaledDeltaTime;
    if (_messageLeft <= 0.0f || GameController::CurrentPlayingCar != _messageCar) message->Object().SetActive(false);
}

void PlayGameButton::ButtonListener() {
    const Scenes scene = SceneFor(GameController::CurrentPlayingLevel);
    if (GameController::CanUseCar()) {
        SceneLoader::Load(scene);
        return;
    }
    engine::Text* message = lockedMessage.Get();
    if (!message) return;
    message->text = GarageFormat::LockedPlay(GameController::LevelThatOpens(GameController::GetCurrentCar()));
    message->Object().SetActive(true);
    _messageLeft = messageSeconds;
    // Remembered so that Frame can hide the message once another car is current, however much time
    // is left.
    _messageCar = GameController::CurrentPlayingCar;
}

}  // namespace game
