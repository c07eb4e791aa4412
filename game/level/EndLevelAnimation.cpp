#include "game/level/EndLevelAnimation.h"

#include "engine/core/App.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"
#include "game/progress/GameController.h"
#include "game/screens/SceneLoader.h"

namespace game {

void EndLevelAnimation::Reflect(engine::FieldVisitor& f) { f.Field("levelSprites", levelSprites); }

void EndLevelAnimation::Create() {
    _image = Object().GetComponent<engine::UiImage>();
    const int index = GameController::CurrentPlayingLevel - 1;
    // A level without a picture keeps whatever the image showed.
    if (_image && index >= 0 && index < static_cast<int>(levelSprites.size()) && levelSprites[index])
        _image->sprite = levelSprites[index];
}

void EndLevelAnimation::Frame() {
    // The request is made once: the level goes on running under the loading screen.
    if (_timer < 0.0f) return;
    _timer += GetApp().time.deltaTime;
    if (_timer <= AnimationTime) return;
    _timer = -1.0f;
    if (GameController::CurrentPlayingLevel == LastLevel) {
        SceneLoader::Load(Scenes::About);
    } else {
        SceneLoader::Load(Scenes::Garage);
        ++GameController::CurrentPlayingLevel;  // so the garage's play button starts the next level
    }
}

}  // namespace game
