#pragma once
// A car-component pickup on the track: spins in place, and when the car drives through it
// adds one component of its kind to the saved count and to the car's tally of this run, plays
// its sound, spins ever faster while it shrinks away and removes itself.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/common/Enums.h"

namespace engine {
class AudioSource;
}

namespace game {

class GameComponent final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "GameComponent";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void Frame() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Scene data.
    ComponentType componentType = ComponentType::Brake;
    bool rotationDirectionY = true;  // spin about local up; false: about local left
    engine::ObjectRef pointLight;    // optional; shown only at UltraHd
    engine::AudioClipPtr clip;       // played on collection

    // Views.
    bool IsCollected() const { return _collisionController; }
    float RotationSpeed() const { return _rotationSpeed; }
    float Timer() const { return _timer; }

private:
    void DestroyEffect();

    float _rotationSpeed = 60.0f;  // degrees/s; once collected grows by 10 every frame
    bool _collisionController = false;
    float _timer = 0.0f;       // s since collection
    float _deathTimer = 1.75f; // s the removal effect lasts
    engine::AudioSource* _audioSource = nullptr;  // on this object, may be absent
    QualityTypes _qualityTypes = QualityTypes::VeryLow;
};

}  // namespace game
