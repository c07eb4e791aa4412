#pragma once
// A car-component pickup on the track: spins in place, and when the car drives through it
// adds one component of its kind to the saved count and to the car's tally of this run, plays
// its sound, spins ever faster while it shrinks away and removes itself.

#include "engine/core/Ref.h"
#include "game/common/Enums.h"
#include "game/level/TrackPickup.h"

namespace game {

class GameComponent final : public TrackPickup {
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
    QualityTypes _qualityTypes = QualityTypes::VeryLow;
};

}  // namespace game
