/*
 * Emits particles from an object, ages and moves them, and drops them when their life is over.
 * EffectsSystem calls Simulate after each frame for the effects that are tracked, which
 * OnActivated and OnDeactivated arrange. Play and Stop switch steady emission; Emit and Simulate
 * both create particles through Spawn, which enforces the cap.
 */
#include "engine/graphics/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/scene/Reflect.h"

namespace engine {

void ParticleEffect::Reflect(FieldVisitor& f) {
    f.Field("rateOverTime", rateOverTime, {.unit = "1/s", .min = 0});
    f.Field("burst", burst, {.min = 0, .max = 5000});
    f.Field("playOnAwake", playOnAwake);
    f.Field("looping", looping);
    f.Field("duration", duration, {.unit = "s", .min = 0.001});
    f.Field("lifetime", lifetime, {.unit = "s", .min = 0.001});
    f.Field("speed", speed, {.unit = "m/s"});
    f.Field("coneAngle", coneAngle, {.unit = "degrees", .min = 0, .max = 180});
    f.Field("gravity", gravity, {.unit = "m/s2"});
    f.Field("startSize", startSize, {.unit = "m", .min = 0});
    f.Field("endSize", endSize, {.unit = "m", .min = 0});
    f.Field("startColor", startColor);
    f.Field("endColor", endColor);
    f.Field("additive", additive);
    f.Field("worldSpace", worldSpace);
    f.Field("maxParticles", maxParticles, {.min = 1, .max = 5000});
}

void ParticleEffect::OnActivated() {
    GetScene().Track(*this);
    _particles.reserve(static_cast<size_t>(maxParticles));
    // The flag outlives deactivation, so an effect switched off and on again stays stopped until
    // Play is called.
    if (playOnAwake && !_awakeDone) {
        _awakeDone = true;
        Play();
    }
}

void ParticleEffect::OnDestroyed() { GetScene().Untrack(*this); }

void ParticleEffect::OnDeactivated() {
    GetScene().Untrack(*this);
    _playing = false;
    _particles.clear();
}

void ParticleEffect::Play() {
    // Calling Play on a running effect changes nothing: no second burst, no restarted duration.
    if (_playing) return;
    _playing = true;
    _playTime = 0.0f;
    _emitCarry = 0.0f;
    if (burst > 0) Emit(burst);
}

void ParticleEffect::Stop() { _playing = false; }

void ParticleEffect::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleEffect::Spawn() {
    // At the cap the new particle is dropped; older ones are not replaced.
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    // The seed must not be zero, since xorshift would then stay at zero. Results lie in [0, 1].
    auto next = [this] {  // xorshift: cheap, and the same run gives the same smoke
        _seed ^= _seed << 13;
        _seed ^= _seed >> 17;
        _seed ^= _seed << 5;
        return static_cast<float>(_seed & 0xffffff) / static_cast<float>(0xffffff);
    };
    const Transform& t = GetTransform();
    const float half = glm::radians(coneAngle);
    // The square root keeps directions from crowding the axis: for a 15 degree cone, a draw of
    // 0.25 tilts by 7.5 degrees, not 3.75.
    const float tilt = half * std::sqrt(next());
    const float around = next() * glm::two_pi<float>();
    const glm::vec3 local(std::sin(tilt) * std::cos(around), std::sin(tilt) * std::sin(around), std::cos(tilt));
    Particle p;
    p.position = worldSpace ? t.Position() : glm::vec3(0.0f);
    p.velocity = (worldSpace ? t.TransformDirection(local) : local) * speed * (0.8f + 0.4f * next());
    p.age = 0.0f;
    p.life = lifetime * (0.8f + 0.4f * next());
    _particles.push_back(p);
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0.0f) return;
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.life; });
    if (!_playing) return;
    _playTime += dt;
    // The step that reaches the duration emits nothing more; particles already out live on.
    if (!looping && _playTime >= duration) {
        _playing = false;
        return;
    }
    // Keeps the fraction between frames: 20 per second at 0.016 s adds 0.32, so the fourth frame
    // reaches 1.28, spawns one and carries 0.28 over. The carry also shrinks when Spawn refuses,
    // so no backlog builds up at the cap.
    _emitCarry += rateOverTime * dt;
    while (_emitCarry >= 1.0f) {
        Spawn();
        _emitCarry -= 1.0f;
    }
}

glm::vec4 ParticleEffect::ColourAt(float a) const { return startColor + (endColor - startColor) * std::clamp(a, 0.0f, 1.0f); }
float ParticleEffect::SizeAt(float a) const { return startSize + (endSize - startSize) * std::clamp(a, 0.0f, 1.0f); }

namespace {

class EffectsSystem final : public SceneSystem {
public:
    explicit EffectsSystem(Scene& scene) : _scene(scene) {}
    void AfterFrame() override {
        const float dt = _scene.GetApp().time.deltaTime;
        for (ParticleEffect* e : _scene.Tracked<ParticleEffect>()) e->Simulate(dt);
    }

private:
    Scene& _scene;
};

}  // namespace

void AddEffectsSystem(SceneSystemFactory& systems) {
    systems.Add([](Scene& scene) { return std::make_unique<EffectsSystem>(scene); });
}

}  // namespace engine
