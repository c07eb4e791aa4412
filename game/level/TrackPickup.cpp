/*
 * Creation caches the object's sound source; playing reads the saved effects volume afresh, so a
 * changed setting applies to the next pickup.
 */
#include "game/level/TrackPickup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/progress/GameController.h"

namespace game {

void TrackPickup::Create() { _audioSource = Object().GetComponent<engine::AudioSource>(); }

void TrackPickup::PlayClip() {
    const float volume = GameController::GetSfxVolume();
    _audioSource->SetVolume(volume);
    _audioSource->PlayOneShot(clip, volume);
}

}  // namespace game
