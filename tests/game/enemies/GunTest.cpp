// The car's gun: one round per living enemy in range each frame, the range test on colliders,
// the aim, and the ammunition the car's preparation gives it.

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/graphics/ParticleEffect.h"
#include "game/vehicle/Gun.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace {

using test::Enemy;
using test::StubCar;

// A gun on the stand-in car, 1 m above its marker at (0, 2, 0).
std::string CarWithGun(const std::string& offset = "[0, 0, 0]") {
    // The text begins with a comma because it continues a JSON list that StubCar has already
    // begun. The offset is pasted in as raw JSON, so it has to be an array of three numbers such
    // as [0, 90, 0].
    return StubCar(0.0f, R"(, {"name": "Gun", "position": [0, 1, 0],
        "components": [{"type": "AudioSource"},
                       {"type": "Gun", "gunSound": "gun_shot", "localRotationOffset": )" + offset + R"(}],
        "children": [{"name": "Muzzle", "components": [{"type": "ParticleEffect", "looping": false,
                      "duration": 0.05, "rateOverTime": 0, "burst": 4}]}]})");
}

class CarGun : public test::EnemyTest {
protected:
    game::Gun& Gun() { return Get<game::Gun>("Car/Gun"); }
    // Three zombies 15 to 25 m from the gun, outside their own detection range.
    void OpenWithThree() {
        // Z3 is the farthest of them, about 24 m out along the ground: the root of 17 x 17 + 17 x
        // 17.
        OpenLevel(CarWithGun() + "," + Enemy("Zombie", "Z1", 15, 0) + "," + Enemy("Zombie", "Z2", 0, -20) + "," +
                  Enemy("Zombie", "Z3", -17, 17));
    }
    // Each IsDead() adds 0 or 1. It needs the three names placed by OpenWithThree.
    int DeadCount() {
        int n = 0;
        for (const char* p : {"Z1", "Z2", "Z3"}) n += EnemyAt(p).IsDead();
        return n;
    }
    // The first tagged, living enemy in the physics query's order, as the gun should see it.
    game::Entity* FirstTarget() {
        // Repeats the gun's query from the gun's position with the gun's own Range. Call it before
        // the frame that fires: afterwards the victim is dead and would be passed over for the
        // next one.
        std::vector<engine::Collider*> hits;
        app.Active()->GetSystem<engine::PhysicsSystem>()->OverlapSphere(Find("Car/Gun").GetTransform().Position(),
                                                                        game::Gun::Range, hits);
        for (engine::Collider* c : hits)
            if (c->Object().CompareTag("Enemy"))
                if (auto* e = c->Object().GetComponent<game::Entity>(); e && !e->IsDead()) return e;
        return nullptr;
    }
};

TEST_F(CarGun, ShootsEveryLivingEnemyInRangeInOneFrameOneRoundEach) {
    OpenWithThree();
    Gun().SetAmmo(5);
    // The count before firing is the baseline, so other sounds in the level do not disturb the
    // check.
    const int voices = Audio().ActiveVoiceCount();
    app.RunFrames(1);
    EXPECT_EQ(DeadCount(), 3);
    EXPECT_EQ(Gun().Ammo(), 2);
    EXPECT_EQ(Audio().ActiveVoiceCount(), voices + 3) << "three shots overlap";
    EXPECT_TRUE(Get<engine::ParticleEffect>("Car/Gun/Muzzle").IsPlaying());
    // A gun that still shot at the dead would use up its last two rounds in these frames.
    app.RunFrames(30);
    EXPECT_EQ(Gun().Ammo(), 2) << "the dead cost nothing";
}

TEST_F(CarGun, TheLastRoundGoesToTheFirstLivingEnemyOfTheQueryAndTheGunFacesIt) {
    OpenWithThree();
    Gun().SetAmmo(1);
    game::Entity* first = FirstTarget();
    ASSERT_NE(first, nullptr);
    app.RunFrames(1);
    EXPECT_TRUE(first->IsDead());
    EXPECT_EQ(DeadCount(), 1);
    EXPECT_EQ(Gun().Ammo(), 0);
    const engine::Transform& gun = Find("Car/Gun").GetTransform();
    const glm::vec3 aim = glm::normalize(first->GetTransform().Position() - gun.Position());
    // Both vectors have length 1, so a dot product above 0.9999 means they are less than one
    // degree apart.
    EXPECT_GT(glm::dot(gun.Forward(), aim), 0.9999f);

    const glm::quat held = gun.Rotation();
    // Two zombies are still alive and in range, so only the empty gun keeps them alive during this
    // second.
    app.RunSeconds(1.0);
    EXPECT_EQ(DeadCount(), 1) << "silent for good";
    EXPECT_EQ(gun.Rotation(), held) << "it keeps the aim of its last shot";
}

TEST_F(CarGun, TheRotationOffsetTurnsTheModelAfterAiming) {
    OpenLevel(CarWithGun("[0, 90, 0]") + "," + Enemy("Zombie", "Z", 15, 15));
    Gun().SetAmmo(1);
    app.RunFrames(1);
    const engine::Transform& gun = Find("Car/Gun").GetTransform();
    const glm::vec3 aim = glm::normalize(Find("Z").GetTransform().Position() - gun.Position());
    // The offset stands on the right of the product, so it turns the model about its own axes
    // after the aim is set. Swapped, it would turn about the world's axes.
    const glm::quat expected = engine::LookRotation(aim) * engine::EulerDegrees({0, 90, 0});
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_GT(std::abs(glm::dot(gun.Rotation(), expected)), 0.9999f);
}

TEST_F(CarGun, RangeIsMeasuredToTheCollidersNotTheCentres) {
    // The big one's centre is 42 m away, its capsule's side 39 m; the other stands at 45 m.
    OpenLevel(CarWithGun() + "," + Enemy("Zombie", "Far", 0, -45) + "," +
              R"({"template": "enemies/Zombie", "name": "Big", "position": [42, 4, 0],
                  "set": {"#CapsuleCollider": {"radius": 3, "height": 8}}})");
    Gun().SetAmmo(5);
    app.RunFrames(1);
    EXPECT_TRUE(EnemyAt("Big").IsDead());
    EXPECT_FALSE(EnemyAt("Far").IsDead());
    // One round of the five was spent, on Big alone.
    EXPECT_EQ(Gun().Ammo(), 4);
}

TEST_F(CarGun, ADeadEnemyInRangeCostsNothing) {
    OpenWithThree();
    for (const char* p : {"Z1", "Z2"}) EnemyAt(p).Kill();
    Steps(2);  // lying there as triggers
    // With a single round, a shot wasted on Z1 or Z2 would leave Z3 alive.
    Gun().SetAmmo(1);
    app.RunFrames(1);
    EXPECT_TRUE(EnemyAt("Z3").IsDead());
    EXPECT_EQ(Gun().Ammo(), 0);
}

TEST_F(CarGun, WithoutAmmunitionItNeverAimsSoundsOrFires) {
    OpenWithThree();
    ASSERT_EQ(Gun().Ammo(), 0) << "the car's ammo is 0";
    const glm::quat held = Find("Car/Gun").GetTransform().Rotation();
    const int voices = Audio().ActiveVoiceCount();
    app.RunSeconds(1.0);
    EXPECT_EQ(DeadCount(), 0);
    EXPECT_EQ(Find("Car/Gun").GetTransform().Rotation(), held);
    EXPECT_EQ(Audio().ActiveVoiceCount(), voices);
    EXPECT_FALSE(Get<engine::ParticleEffect>("Car/Gun/Muzzle").IsPlaying());
    Gun().SetAmmo(-3);
    EXPECT_EQ(Gun().Ammo(), 0) << "never below 0";
}

TEST_F(CarGun, TheCarsPreparationLoadsBaseAmmunitionPlusTheGunUpgrade) {
    struct Case {
        int level;
        int ammo;  // the Hatchback's base 5, plus 15 x level / 7 truncated
    };
    // Level 3 gives 15 x 3 / 7 = 6.43, cut to 6, so 5 + 6 = 11. Level 7 gives the full 15, so 20.
    for (const Case c : {Case{0, 5}, Case{3, 11}, Case{7, 20}}) {
        SCOPED_TRACE(c.level);
        // The level is saved before the scene opens, because the car's preparation reads it then.
        Prefs().SetInt("Hatchback_Gun", c.level);
        OpenLevel(R"({"template": "cars/Hatchback", "name": "Car", "position": [0, 1.2, 0]})");
        EXPECT_EQ(Car().ammo, c.ammo);
        // The same figure has to reach both the car and its gun, since the gun counts its own
        // rounds down.
        EXPECT_EQ(Get<game::Gun>("Car/GunMount/Gun").Ammo(), c.ammo);
    }
}

}  // namespace
