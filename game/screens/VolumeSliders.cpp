#include "game/screens/VolumeSliders.h"

#include "engine/core/App.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Slider.h"
#include "game/progress/GameController.h"

namespace game {

void VolumeSlider::Create() {
    _slider = Object().GetComponent<engine::Slider>();
    if (!_slider) return;
    _slider->onValueChanged.AddListener([this](float value) { UpdateValue(value); });
    // The volume in force, not the raw key: with nothing saved the game plays at the default,
    // and a slider at 0 would both misstate that and, once touched by this very call, mute it.
    _slider->SetValue(_volume());
}

void VolumeSlider::UpdateValue(float value) {
    if (engine::PrefsStore* prefs = GetApp().prefs) prefs->SetFloat(_key, value);
    // Clamps a value from code to the slider's range; the clamped value comes back through
    // the handler and is stored in its place.
    if (_slider) _slider->SetValue(value);
}

MusicSoundController::MusicSoundController()
    : VolumeSlider(GameController::MusicSoundKey, &GameController::GetMusicVolume) {}

SFXSoundController::SFXSoundController()
    : VolumeSlider(GameController::SfxSoundKey, &GameController::GetSfxVolume) {}

}  // namespace game
