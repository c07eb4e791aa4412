/*
 * Runs particle effects for set stretches of game time and checks how many particles are alive and
 * whether the effect still plays. Emission rate, lifetime, pausing and one-shot duration are
 * tested apart, each with numbers that keep the others from disturbing the count. A short last
 * test reads back a light's kind and intensity.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Light.h"
#include "engine/graphics/ParticleEffect.h"
#include "tests/support/TestApp.h"

namespace {

engine::ParticleEffect& MakeEffect(engine::Scene& scene, float rate, float lifetime) {
    engine::SceneObject& o = scene.CreateObject("Smoke");
    // Switched off while the component is added, so that rate and lifetime are in place before the
    // effect is first activated.
    o.SetActive(false);
    auto& effect = o.AddComponent<engine::ParticleEffect>();
    effect.rateOverTime = rate;
    effect.lifetime = lifetime;
    o.SetActive(true);
    return effect;
}

}  // namespace

TEST(ParticleEffects, EmitAtTheirConstantRateWhilePlayingAndFadeOutWhenStopped) {
    test::TestApp app;
    engine::Scene& scene = app.OpenEmpty();
    // Particles live about 10 s, far longer than the test runs, so none die and the count equals
    // what was emitted: 50 after one second, then 10 more.
    auto& effect = MakeEffect(scene, 50.0f, 10.0f);
    EXPECT_FALSE(effect.IsPlaying());
    app.RunSeconds(1.0);
    EXPECT_TRUE(effect.Particles().empty()) << "nothing before Play";
    effect.Play();
    effect.Play();  // playing already: no change
    EXPECT_TRUE(effect.IsPlaying());
    app.RunSeconds(1.0);
    EXPECT_NEAR(static_cast<float>(effect.Particles().size()), 50.0f, 1.0f);
    effect.SetEmissionRate(10.0f);
    app.RunSeconds(1.0);
    EXPECT_NEAR(static_cast<float>(effect.Particles().size()), 60.0f, 1.0f);
    effect.Stop();
    EXPECT_FALSE(effect.IsPlaying());
    app.RunSeconds(1.0);
    EXPECT_NEAR(static_cast<float>(effect.Particles().size()), 60.0f, 1.0f) << "live particles go on";
    effect.SetEmissionRate(-5.0f);
    // A negative rate is clamped to zero.
    EXPECT_FLOAT_EQ(effect.EmissionRate(), 0.0f);
}

TEST(ParticleEffects, ParticlesDieAfterTheirLifetimeAndPauseWithTheGame) {
    test::TestApp app;
    engine::Scene& scene = app.OpenEmpty();
    auto& effect = MakeEffect(scene, 0.0f, 0.5f);
    // Emit adds its particles without Play, and the zero rate adds no others.
    effect.Emit(20);
    app.App().time.timeScale = 0.0f;
    app.RunSeconds(2.0);
    EXPECT_EQ(effect.Particles().size(), 20u) << "paused: nothing ages";
    app.App().time.timeScale = 1.0f;
    // The longest life is 0.5 s * 1.2 = 0.6 s, so 0.7 s outlasts them all.
    app.RunSeconds(0.7);  // lifetimes vary by 20% around 0.5 s
    EXPECT_TRUE(effect.Particles().empty());
}

TEST(ParticleEffects, OneShotEffectsEndAfterTheirDuration) {
    test::TestApp app;
    engine::Scene& scene = app.OpenEmpty();
    auto& effect = MakeEffect(scene, 30.0f, 0.2f);
    effect.looping = false;
    effect.duration = 0.5f;
    effect.Play();
    app.RunSeconds(0.4);
    EXPECT_TRUE(effect.IsPlaying());
    // 0.6 s in all, past the 0.5 s duration.
    app.RunSeconds(0.2);
    EXPECT_FALSE(effect.IsPlaying());
}

TEST(Lights, KindAndIntensityAreReadable) {
    test::TestApp app;
    engine::Scene& scene = app.OpenEmpty();
    auto& light = scene.CreateObject("Lamp").AddComponent<engine::Light>();
    EXPECT_EQ(light.Type(), engine::LightType::Point);
    light.SetIntensity(5.0f);
    EXPECT_FLOAT_EQ(light.Intensity(), 5.0f);
    EXPECT_EQ(engine::EnumName(engine::LightType::Spot), "Spot");
}
