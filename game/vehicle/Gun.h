#pragma once
// The car's automatic gun: every frame, while it has ammunition, it shoots every living enemy
// within range, one round each, turning to each one as it fires. A shot kills outright. The
// ammunition is set once when the car is prepared for the level and never refilled.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class Collider;
class ParticleEffect;
}  // namespace engine

namespace game {

class Gun final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "Gun";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void Frame() override;

    static constexpr float Range = 40.0f;  // m from the gun to any part of an enemy's collider

    int Ammo() const { return _ammo; }
    void SetAmmo(int rounds) { _ammo = rounds < 0 ? 0 : rounds; }

    // Scene data.
    glm::vec3 localRotationOffset{0.0f};  // degrees (Euler), lines the model up with its aim
    engine::AudioClipPtr gunSound;        // once per shot

private:
    std::vector<engine::ParticleEffect*> _particleSystems;  // on the gun and its children
    int _ammo = 0;  // rounds left, never below 0
    engine::AudioSource* _audioSource = nullptr;
    std::vector<engine::Collider*> _inRange;  // reused every frame
};

}  // namespace game
