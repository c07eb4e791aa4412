/*
 * Opens the garage for a playable level, or plays a refusal sound for a locked one.
 */
#include "game/screens/LevelButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Reflect.h"
#include "game/progress/GameController.h"
#include "game/screens/SceneLoader.h"

namespace game {

void LevelButton::Reflect(engine::FieldVisitor& f) {
    f.Field("level", level, {.min = 1, .max = 4, .required = true});
    f.Field("clip", clip);
    f.Field("lockObject", lockObject);
    f.Field("audioSource", audioSource);
}

void LevelButton::Create() {
    ButtonBehaviour::Create();
    // Evaluated once at creation, while a click asks CanPlay again.
    if (engine::SceneObject* lock = lockObject.Get()) lock->SetActive(!GameController::CanPlay(level));
}

void LevelButton::ButtonListener() {
    if (GameController::CanPlay(level)) {
        // Records the choice that GameController::ReLoadCurrentLevel later uses to find the scene.
        GameController::CurrentPlayingLevel = level;
        SceneLoader::Load(Scenes::Garage);
        return;
    }
    engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    // Restart rather than pile up refusals when the player taps repeatedly.
    if (source->IsPlaying()) source->Stop();
    // Read at each refusal, so a changed volume setting applies to the next click.
    const float volume = GameController::GetSfxVolume();
    source->SetVolume(volume);
    if (clip) source->PlayOneShot(clip, volume);
}

}  // namespace game
