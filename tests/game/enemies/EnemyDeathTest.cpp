// Running, dying and disappearing: the run flag and sound, the car running an enemy down, the
// death sequence happening once, the removal of the body, and the effects volume.

#include <glm/geometric.hpp>

#include "tests/game/enemies/EnemyFixture.h"

namespace {

using test::Enemy;
using test::StubCar;

class EnemyLife : public test::EnemyTest {};

// One zombie is capped on either side of the speed at which running begins. It starts 9.5 m from
// the car, inside its 10 m radius, so it chases in both cases and only the speed can decide the
// flag and the sound.
TEST_F(EnemyLife, TheRunFlagAndSoundFollowTheAgentsSpeed) {
    struct Case {
        float agentSpeed;  // m/s
        bool runs;
    };
    for (const Case c : {Case{0.3f, false}, Case{2.8f, true}}) {
        SCOPED_TRACE(c.agentSpeed);
        OpenLevel(StubCar() + "," +
                  Enemy("Zombie", "Z", 0, 9.5f, R"({"#NavAgent": {"speed": )" + std::to_string(c.agentSpeed) + "}}"));
        app.RunSeconds(1.0);
        game::Entity& z = EnemyAt("Z");
        ASSERT_TRUE(z.Agent()->HasDestination()) << "it is chasing";
        EXPECT_NEAR(glm::length(z.Agent()->Velocity()), c.agentSpeed, 0.1f);
        EXPECT_EQ(z.GetAnimator()->GetBool("Run"), c.runs);
        EXPECT_EQ(z.Source()->IsPlaying(), c.runs);
        if (c.runs) {
            ASSERT_TRUE(z.Source()->Clip());
            EXPECT_EQ(z.Source()->Clip()->Name(), "zombie_groan");
        }
    }
}

TEST_F(EnemyLife, TheCarRunningIntoAnEnemyKillsItInOneContactAndPassesThroughTheBody) {
    OpenLevel(R"({"template": "cars/Hatchback", "name": "Car", "position": [0, 1.2, -10],
                  "set": {"#Vehicle": {"ammo": 0}}},)" +
              Enemy("Zombie", "Z", 0, 12));
    game::Vehicle::Gas = true;  // after the car's start, which begins every run neutral
    game::Entity& z = EnemyAt("Z");
    auto& capsule = Get<engine::CapsuleCollider>("Z");
    const float carHealth = Car().health;
    int step = 0;
    // Stepping one physics step at a time stops the loop on the very step that delivers the
    // contact, which the capsule checks below depend on. The limit of 600 steps, 12 s at 0.02 s
    // each, ends the run if the car never arrives.
    while (!z.IsDead() && step < 600) {
        Steps(1);
        ++step;
    }
    ASSERT_TRUE(z.IsDead()) << "never touched";
    EXPECT_EQ(z.Health(), 0.0f);
    EXPECT_FALSE(capsule.IsTrigger()) << "the step that delivered the contact has run";
    // The death sequence runs in the step after the kill and turns the capsule into a trigger;
    // without that the car would keep pushing the body instead of driving through it.
    Steps(1);
    EXPECT_TRUE(capsule.IsTrigger());

    app.RunSeconds(1.5);
    EXPECT_GT(Car().GetTransform().Position().z, z.GetTransform().Position().z + 4.0f) << "the car drove on";
    EXPECT_EQ(Car().health, carHealth) << "no crash damage from an enemy";
    EXPECT_NEAR(z.GetTransform().Position().y, 0.9f, 0.3f) << "the body lies where it fell";
}

TEST_F(EnemyLife, DeathPlaysOnceAndTheBodyGoesAfterRemoveTimeOfPhysicsTime) {
    OpenLevel(StubCar() + "," + Enemy("Zombie", "Z", 30, 0));
    Steps(10);
    game::Entity& z = EnemyAt("Z");
    ASSERT_FLOAT_EQ(z.removeTime, 10.0f);
    const glm::vec3 where = z.GetTransform().Position();
    // The running sound uses the same clip as the death sound, so the clip's name alone would not
    // prove a new sound. At 30 m the zombie stands idle, and one voice above this baseline must be
    // the death sound.
    const int quiet = Audio().ActiveVoiceCount();

    z.Kill();
    EXPECT_TRUE(z.IsDead());
    EXPECT_FALSE(Get<engine::CapsuleCollider>("Z").IsTrigger()) << "the sequence starts at the next step";
    EXPECT_EQ(Audio().ActiveVoiceCount(), quiet);
    Steps(1);
    EXPECT_TRUE(Get<engine::CapsuleCollider>("Z").IsTrigger());
    EXPECT_TRUE(z.GetAnimator()->IsDead());
    EXPECT_EQ(Audio().ActiveVoiceCount(), quiet + 1);
    ASSERT_TRUE(z.Source()->Clip());
    EXPECT_EQ(z.Source()->Clip()->Name(), "zombie_groan");

    // Later blows change nothing: no second sound, no later removal.
    int rises = 0;
    // Rises are counted from step to step because the death sound may end during the loop: a lower
    // final count could hide a second sound, while a rise cannot be missed that way.
    int last = Audio().ActiveVoiceCount();
    // With the step above, this makes 491 steps or 9.82 s since the kill, just short of
    // removeTime; the 20 after the loop make 10.22 s. The extra blows land about 2 s in, so a
    // restarted countdown would keep the body until about 12 s and fail the last check.
    for (int i = 0; i < 490; ++i) {  // 9.8 s
        if (i == 100) {
            z.Kill();
            z.Hit(50.0f);
        }
        Steps(1);
        const int now = Audio().ActiveVoiceCount();
        rises += now > last;
        last = now;
    }
    EXPECT_EQ(rises, 0);
    EXPECT_EQ(z.Health(), 0.0f);
    ASSERT_TRUE(Alive("Z"));
    EXPECT_LT(glm::distance(z.GetTransform().Position(), where), 0.2f) << "a trigger body must not sink";
    Steps(20);  // 10.2 s
    EXPECT_FALSE(Alive("Z"));
}

TEST_F(EnemyLife, TheRunFlagDropsAtDeathThoughTheAgentStillMoves) {
    OpenLevel(StubCar() + "," + Enemy("Zombie", "Z", 0, 9.5f));
    app.RunSeconds(0.8);
    game::Entity& z = EnemyAt("Z");
    ASSERT_TRUE(z.GetAnimator()->GetBool("Run"));
    z.Kill();
    Steps(1);
    // The agent must still be moving here, otherwise the flag could have dropped for lack of speed
    // and not because of the death.
    EXPECT_GT(glm::length(z.Agent()->Velocity()), 0.35f) << "still braking";
    EXPECT_FALSE(z.GetAnimator()->GetBool("Run"));
    app.RunSeconds(1.0);
    EXPECT_LT(glm::length(z.Agent()->Velocity()), 0.05f) << "the agent stops";
}

TEST_F(EnemyLife, AChangeOfEffectsVolumeReachesLivingAndDyingEnemiesAtTheNextStep) {
    OpenLevel(StubCar() + "," + Enemy("Zombie", "Z", 30, 0) + "," + Enemy("Robot", "R", -30, 0));
    EnemyAt("R").Kill();
    Steps(2);
    Prefs().SetFloat(game::GameController::SfxSoundKey, 0.8f);
    // Checked before any step runs: the new volume is picked up by the step, not pushed by the
    // write, and 0.8 was not the volume already.
    EXPECT_NE(EnemyAt("Z").Source()->Volume(), 0.8f);
    Steps(1);
    for (const char* path : {"Z", "R"}) EXPECT_FLOAT_EQ(EnemyAt(path).Source()->Volume(), 0.8f) << path;
}

}  // namespace
