#pragma once
// The settings screen's volume sliders: each shows and edits one saved volume, a factor 0..1
// (the slider's range is scene data and should be 0..1).

#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Slider;
}

namespace game {

class VolumeSlider : public engine::Behaviour {
public:
    // Registers UpdateValue first, then shows the volume in force, so when showing it moves
    // the slider that value is stored too and the slider and the sound agree from then on.
    void Create() override;
    // The slider's value-changed handler: stores the value, then shows it.
    void UpdateValue(float value);

protected:
    using VolumeReader = float (*)();
    VolumeSlider(std::string_view key, VolumeReader volume) : _key(key), _volume(volume) {}

private:
    std::string_view _key;  // float key in the preferences store
    VolumeReader _volume;   // the volume in force (0.25 when nothing is saved)
    engine::Slider* _slider = nullptr;  // on the own object
};

// "MusicSound", read by GetMusicVolume.
class MusicSoundController final : public VolumeSlider {
public:
    static constexpr std::string_view StaticTypeName = "MusicSoundController";
    std::string_view TypeName() const override { return StaticTypeName; }
    MusicSoundController();
};

// "SFXSound", read by GetSfxVolume.
class SFXSoundController final : public VolumeSlider {
public:
    static constexpr std::string_view StaticTypeName = "SFXSoundController";
    std::string_view TypeName() const override { return StaticTypeName; }
    SFXSoundController();
};

}  // namespace game
