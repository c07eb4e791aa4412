#include "game/screens/MusicControllers.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Reflect.h"
#include "game/progress/GameController.h"

namespace game {

void MusicController::Reflect(engine::FieldVisitor& f) { f.Field("audioClips", audioClips); }

void MusicController::Create() { _audioSource = Object().GetComponent<engine::AudioSource>(); }

void MusicController::Frame() {
    const int n = GameController::CurrentPlayingLevel - 1;
    // Below 0 too: a level number that was never set up must not index before the list.
    if (n < 0 || n >= static_cast<int>(audioClips.size()) || !_audioSource) return;
    _audioSource->SetVolume(GameController::GetMusicVolume());
    if (!_audioSource->IsPlaying()) {
        _audioSource->SetClip(audioClips[static_cast<size_t>(n)]);
        _audioSource->Play();
    }
}

void MusicVolumeController::EarlySetup() {
    // As the scene opens, not a frame later: the music must never be heard at another volume.
    _audioSource = Object().GetComponent<engine::AudioSource>();
    if (_audioSource) _audioSource->SetVolume(GameController::GetMusicVolume());
}

void MusicVolumeController::Frame() {
    if (_audioSource) _audioSource->SetVolume(GameController::GetMusicVolume());
}

}  // namespace game
