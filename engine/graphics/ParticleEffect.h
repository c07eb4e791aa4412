#pragma once
// A particle effect (exhaust smoke, boost flame, muzzle flash, sparks): emits at a constant rate
// over time while playing, plus optional bursts, and moves its particles on the frame time.
// The render system draws the live particles as camera-facing billboards.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class ParticleEffect final : public Component {
public:
    static constexpr std::string_view StaticTypeName = "ParticleEffect";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;

    void Play();
    void Stop();             // stops emitting; live particles fade out
    bool IsPlaying() const { return _playing; }
    float EmissionRate() const { return rateOverTime; }  // particles per second
    void SetEmissionRate(float perSecond) { rateOverTime = perSecond < 0.0f ? 0.0f : perSecond; }
    void Emit(int count);    // a burst now, playing or not

    // Advances emission and particles by `dt` seconds (called by the effects system).
    void Simulate(float dt);

    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float life;
    };
    const std::vector<Particle>& Particles() const { return _particles; }
    glm::vec4 ColourAt(float age01) const;
    float SizeAt(float age01) const;

    // Scene data.
    float rateOverTime = 20.0f;   // particles per second while playing [>= 0]
    int burst = 0;                // particles emitted at once on each Play() [>= 0]
    bool playOnAwake = false;
    bool looping = true;
    float duration = 1.0f;        // s of emission when not looping [> 0]
    float lifetime = 1.0f;        // s each particle lives [> 0]
    float speed = 1.0f;           // m/s along the emitter's forward (+Z), spread by coneAngle
    float coneAngle = 15.0f;      // degrees, half angle
    float gravity = 0.0f;         // m/s² downwards (negative rises)
    float startSize = 0.3f;       // m
    float endSize = 0.8f;         // m
    glm::vec4 startColor{1.0f, 1.0f, 1.0f, 0.8f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool additive = false;        // glowing (flames) rather than alpha (smoke)
    bool worldSpace = true;       // particles stay where emitted as the emitter moves
    int maxParticles = 200;       // [1, 5000]

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    void Spawn();
    std::vector<Particle> _particles;
    bool _playing = false;
    bool _awakeDone = false;
    float _emitCarry = 0.0f;
    float _playTime = 0.0f;
    uint32_t _seed = 0x9e3779b9u;
};

// Runs every particle effect of the scene on the frame time.
class SceneSystemFactory;
void AddEffectsSystem(SceneSystemFactory& systems);

}  // namespace engine
