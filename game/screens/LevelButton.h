#pragma once
// One level of the level picker: shows its lock while the level is not open yet, and on a
// click either starts the level by way of the garage or plays a refusal sound.

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "game/screens/ButtonBehaviour.h"

namespace engine {
class AudioSource;
}

namespace game {

class LevelButton final : public ButtonBehaviour {
public:
    static constexpr std::string_view StaticTypeName = "LevelButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    // The lock is decided here, once: progress cannot change while the picker is shown.
    void Create() override;
    void ButtonListener() override;

    int level = 1;                               // the level started, 1..4
    engine::AudioClipPtr clip;                   // refusal sound for a locked level
    engine::ObjectRef lockObject;                // shown over a locked level; may be empty
    engine::Ref<engine::AudioSource> audioSource;  // plays `clip`; may be empty (silent)
};

}  // namespace game
