#include "game/screens/MusicControllers.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Reflect.h"
#include "game/progress/GameController.h"

namespace game {

void MusicController::Reflect(engine::FieldVisitor& f) { f.Field("audioClips", audioClips); }

const engine::LazyClip* MusicController::Tune() const {
    const int n = GameController::CurrentPlayingLevel - 1;
    // Below 0 too: a level number that was never set up must not index before the list.
    if (n < 0 || n >= static_cast<int>(audioClips.size())) return nullptr;
    return audioClips[static_cast<size_t>(n)].get();
}

void MusicController::Create() {
    _audioSource = Object().GetComponent<engine::AudioSource>();
    if (const engine::LazyClip* tune = Tune()) tune->Poll();  // made while the level opens
}

void MusicController::Frame() {
    const engine::LazyClip* tune = Tune();
    if (!tune || !_audioSource) return;
    _audioSource->SetVolume(GameController::GetMusicVolume());
    if (!_audioSource->IsPlaying()) {
        engine::AudioClipPtr clip = tune->Poll();
        if (!clip) return;  // not made yet
        _audioSource->SetClip(std::move(clip));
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
