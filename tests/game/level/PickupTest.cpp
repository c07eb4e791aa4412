/*
 * Checks what happens to a pickup from the moment something enters its trigger until it is
 * removed. Entry comes about in two ways: a body is teleported into the trigger and physics
 * reports it, or the test calls the handler directly to control the exact moment. Each collection
 * is then followed through the saved count, the car's tally for the run, the sound, and the
 * shrinking and spinning that end in removal after more than 1.75 s. Saved settings such as
 * quality and volume are written before the scene opens.
 */
#include <cmath>
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "game/level/GameComponent.h"
#include "tests/game/level/LevelFixture.h"

using game::ComponentType;
using game::GameComponent;
using game::GameController;
using game::QualityTypes;

namespace {

class Pickups : public test::LevelTest {
protected:
    // The car and crate near the origin, a Motor and a Steel pickup up the road.
    void Open() {
        // The pickups stand 30 m apart with triggers of about 1.5 m radius, so a car put into one
        // is clear of the other.
        OpenLevel(std::string(test::CarAndCrate) + R"(,
            {"template": "pickups/Motor", "name": "Motor", "position": [0, 1, 30]},
            {"template": "pickups/Steel", "name": "Steel", "position": [0, 1, 60]})");
        app.RunSeconds(0.5);  // the car settles on its wheels
    }
    game::Vehicle& Car() { return Get<game::Vehicle>("Car"); }
    GameComponent& Pickup(const std::string& path) { return Get<GameComponent>(path); }
    // Goes round physics, so the collection has happened when the call returns, and it can be
    // repeated without driving the car out and in again.
    void Collect(const std::string& path) { Pickup(path).OnTriggerEnter(CarCollider()); }
    // Compares the number of sounding voices before and after. The action must not run frames, or
    // a voice ending meanwhile would hide one that started.
    int VoicesStartedBy(const std::function<void()>& action) {
        const int before = Audio().ActiveVoiceCount();
        action();
        return Audio().ActiveVoiceCount() - before;
    }
};

TEST_F(Pickups, DrivingThroughAddsOneToTheSavedCountAndToTheRunTally) {
    // Starting from 5 shows that the pickup adds to the saved count: 5 becomes 6, where a plain
    // overwrite would give 1.
    Prefs().SetInt("Motor", 5);
    Prefs().SetFloat(GameController::SfxSoundKey, 0.6f);
    Open();
    // Puts Steel into the tally before it is collected, while Motor stays absent, so one run
    // covers both adding a new entry and raising an existing one.
    Car().PickedValues()[ComponentType::Steel] = 2;

    Teleport("Car", {0, 1.2, 30});
    // Being moved is not yet an entry: physics has to step before it reports the overlap to the
    // trigger.
    app.RunFrames(3);
    EXPECT_EQ(GameController::MotorCount(), 6);
    EXPECT_EQ(Car().PickedValues().at(ComponentType::Motor), 1) << "an absent kind comes in with 1";
    EXPECT_TRUE(Pickup("Motor").IsCollected());
    engine::AudioSource& sound = Get<engine::AudioSource>("Motor");
    EXPECT_TRUE(sound.IsPlaying());
    ASSERT_TRUE(sound.Clip());
    EXPECT_EQ(sound.Clip()->Name(), "pickup");
    EXPECT_FLOAT_EQ(sound.Volume(), 0.6f);

    Teleport("Car", {0, 1.2, 60});
    app.RunFrames(3);
    EXPECT_EQ(GameController::SteelCount(), 1);
    EXPECT_EQ(Car().PickedValues().at(ComponentType::Steel), 3) << "a present kind goes up by 1";
    EXPECT_EQ(GameController::MotorCount(), 6) << "the first pickup is not counted again while the car is away";

    // Longer than the 1.75 s removal time, so both pickups are due to be gone, including the one
    // collected last.
    app.RunSeconds(2.0);
    EXPECT_FALSE(Alive("Motor"));
    EXPECT_FALSE(Alive("Steel"));
    EXPECT_EQ(GameController::MotorCount(), 6) << "the saved count outlives the pickup";
}

TEST_F(Pickups, CollidersNotTaggedVehicleCollectNothing) {
    Open();
    Teleport("Crate", {0, 1, 30});  // real physics: an untagged body in the trigger
    app.RunFrames(3);
    // Another pickup's trigger and an enemy, handed over directly.
    Pickup("Motor").OnTriggerEnter(Get<engine::SphereCollider>("Steel"));
    engine::SceneObject& enemy = app.Active()->CreateObject("Zombie");
    // A collider with a tag, but the wrong one, shows that the tag's value counts and not merely
    // its presence.
    enemy.SetTag("Enemy");
    Pickup("Motor").OnTriggerEnter(enemy.AddComponent<engine::SphereCollider>());

    EXPECT_FALSE(Pickup("Motor").IsCollected());
    EXPECT_EQ(GameController::MotorCount(), 0);
    EXPECT_TRUE(Car().PickedValues().empty());
    EXPECT_FALSE(Get<engine::AudioSource>("Motor").IsPlaying());
    // Well past the removal time, so a removal begun by mistake would show here.
    app.RunSeconds(3.0);
    EXPECT_TRUE(Alive("Motor"));
}

// Entries fall at 0, 0.1 and 0.6 s, and all three are counted. The last check comes at 2.1 s: past
// 1.75 s from the first entry, but short of the 2.35 s at which the pickup would go if the third
// entry had restarted the clock.
TEST_F(Pickups, EnteringAgainWhileShrinkingCountsAgainAndSoundsOnlyOnceTheFirstSoundEnded) {
    Open();
    EXPECT_EQ(VoicesStartedBy([&] { Collect("Motor"); }), 1);
    app.RunSeconds(0.1);  // the blip (about 0.28 s) still sounds
    ASSERT_TRUE(Get<engine::AudioSource>("Motor").IsPlaying());
    EXPECT_EQ(VoicesStartedBy([&] { Collect("Motor"); }), 0) << "a sounding source stays silent";
    app.RunSeconds(0.5);
    ASSERT_TRUE(Alive("Motor"));
    EXPECT_EQ(VoicesStartedBy([&] { Collect("Motor"); }), 1);

    EXPECT_EQ(GameController::MotorCount(), 3);
    EXPECT_EQ(Car().PickedValues().at(ComponentType::Motor), 3);
    app.RunSeconds(1.5);
    EXPECT_FALSE(Alive("Motor")) << "re-entry does not restart the removal";
}

TEST_F(Pickups, ASourceAlreadyPlayingMeansASilentCollection) {
    Open();
    engine::AudioSource& sound = Get<engine::AudioSource>("Motor");
    std::string error;
    // A clip other than the pickup's own makes a swap visible, which a check of the playing state
    // alone would miss.
    sound.SetClip(app.Services().assets->Get<engine::AudioClip>("success", error));
    sound.SetVolume(1.0f);
    sound.Play();
    ASSERT_TRUE(sound.IsPlaying());

    EXPECT_EQ(VoicesStartedBy([&] { Collect("Motor"); }), 0);
    EXPECT_EQ(sound.Clip()->Name(), "success") << "nothing about the source changes";
    EXPECT_FLOAT_EQ(sound.Volume(), 1.0f);
    EXPECT_EQ(GameController::MotorCount(), 1);
    EXPECT_EQ(Car().PickedValues().at(ComponentType::Motor), 1);
    // Just over 1.75 s, so a silent collection has to start the removal at once, without waiting
    // for the other sound.
    app.RunSeconds(1.9);
    EXPECT_FALSE(Alive("Motor"));
}

TEST_F(Pickups, ShrinksGeometricallyAndSpinsTenDegreesPerSecondFasterEveryFrame) {
    SetQuality(QualityTypes::Medium);
    Open();
    const glm::vec3 before = Find("Motor").GetTransform().LocalScale();
    Collect("Motor");
    const double dt = 1.0 / 60.0;
    app.RunFrames(1, dt);
    // The share of the shrinking done in one frame: 1/60 × 7 / 1.75 is about 0.067. Each frame
    // multiplies the scale by 1 - t × 0.9999, about 0.933, so ten frames leave roughly half of the
    // starting size.
    const float t = static_cast<float>(dt) * 7.0f / 1.75f;
    EXPECT_NEAR(Find("Motor").GetTransform().LocalScale().x, before.x * (1.0f - t * 0.9999f), 1e-5f);
    // The speed starts at 60 degrees per second and gains 10 each frame, whatever the frame's
    // length: 70 after one frame, 160 after ten.
    EXPECT_FLOAT_EQ(Pickup("Motor").RotationSpeed(), 70.0f);
    app.RunFrames(9, dt);
    EXPECT_FLOAT_EQ(Pickup("Motor").RotationSpeed(), 160.0f) << "10 per frame, not per second";
    EXPECT_NEAR(Find("Motor").GetTransform().LocalScale().x, before.x * std::pow(1.0f - t * 0.9999f, 10.0f), 1e-4f);
}

// Frames of a quarter second add up exactly, so 7 frames make 1.75 s and the 8th passes it.
struct SpinCase {
    QualityTypes quality;
    // Copied to the pickup's rotationDirectionY; with false the cases expect a turn about negative
    // X instead of Y.
    bool aboutY;
    glm::vec3 axis;      // expected spin axis in the pickup's frame; zero: no spin at all
};

class PickupSpin : public Pickups, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(PickupSpin, TurnsByQualityAndIsRemovedOnlyOnceMoreThanTheRemovalTime) {
    const SpinCase c = GetParam();
    SetQuality(c.quality);
    Open();
    Pickup("Motor").rotationDirectionY = c.aboutY;
    // This reference points into the pickup, so it must not be used after the eighth frame below,
    // which removes the object.
    engine::Transform& transform = Find("Motor").GetTransform();
    const glm::quat start = transform.LocalRotation();
    const double dt = 0.25;
    app.RunFrames(1, dt);
    // Taking the starting rotation out leaves just the turn made in this frame, expressed in the
    // pickup's own axes, however the template orients it.
    const glm::quat turn = glm::inverse(start) * transform.LocalRotation();
    if (c.axis == glm::vec3(0.0f)) {
        // A quaternion and its negative are the same rotation, so w near 1 or near -1 both mean no
        // turn; hence the absolute value.
        EXPECT_NEAR(std::abs(turn.w), 1.0f, 1e-6f) << "still before collection";
    } else {
        // One frame of 0.25 s at the uncollected speed of 60 degrees per second gives 15 degrees.
        EXPECT_NEAR(glm::degrees(glm::angle(turn)), 60.0f * 0.25f, 1e-3f);
        EXPECT_NEAR(glm::dot(glm::axis(turn), c.axis), 1.0f, 1e-4f);
    }

    Collect("Motor");
    const glm::quat collected = transform.LocalRotation();
    app.RunFrames(7, dt);
    ASSERT_TRUE(Alive("Motor")) << "at exactly 1.75 s the pickup is still there";
    // With quarter-second frames the share per frame is 0.25 × 7 / 1.75 = 1, so the very first
    // frame already takes the scale down to a ten-thousandth.
    EXPECT_LT(transform.LocalScale().x, 1e-3f) << "it shrinks at every quality";
    if (c.axis == glm::vec3(0.0f)) {
        EXPECT_NEAR(std::abs(glm::dot(collected, transform.LocalRotation())), 1.0f, 1e-6f) << "not even while shrinking";
    }
    app.RunFrames(1, dt);
    EXPECT_FALSE(Alive("Motor"));
}

// VeryLow appears with both axis settings to show that neither makes it spin; the other two rows
// cover one axis each.
INSTANTIATE_TEST_SUITE_P(Qualities, PickupSpin,
                         ::testing::Values(SpinCase{QualityTypes::VeryLow, true, {0, 0, 0}},
                                           SpinCase{QualityTypes::VeryLow, false, {0, 0, 0}},
                                           SpinCase{QualityTypes::Low, true, {0, 1, 0}},
                                           SpinCase{QualityTypes::UltraHd, false, {-1, 0, 0}}));

TEST_F(Pickups, TheLightIsOnOnlyAtUltraHdWhateverTheSceneSaid) {
    // Each quality gets a freshly built scene, as the light is expected to be right after the
    // scene's first frame.
    for (int q = 0; q <= 4; ++q) {
        SCOPED_TRACE("quality " + std::to_string(q));
        const bool on = q == static_cast<int>(QualityTypes::UltraHd);
        SetQuality(static_cast<QualityTypes>(q));
        auto scene = BuildLevel(R"({"template": "pickups/Ammo", "name": "Ammo", "position": [0, 1, 0]})");
        scene->Find("Ammo/Light")->SetActive(!on);  // the scene says the opposite
        Start(std::move(scene));
        EXPECT_EQ(Find("Ammo/Light").ActiveSelf(), on);
    }
}

}  // namespace
