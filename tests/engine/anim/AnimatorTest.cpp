/*
 * Checks the procedural poses by measuring the parts they move. The fixture builds a creature,
 * lets the Animator start, and then each test sets parameters, runs 60 Hz frames and compares
 * angles or whole-body snapshots. Swing reads one limb's angle, Poses records all parts and Apart
 * gives the largest difference between two records. Expected sizes come from the animator's own
 * style and durations, so tuning those values does not break the tests. The last test builds its
 * parts from scene data instead, to cover part paths and missing parts.
 */
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "tests/support/TestApp.h"

using engine::Animator;
using engine::SceneObject;

namespace {

// A zombie of primitive parts standing on its origin: the head rides on the body, the limbs
// hang from the root.
class Creature : public ::testing::Test {
protected:
    Creature() {
        // Registers the type only if the application has not done so already.
        if (!app.Services().registry.Has(Animator::StaticTypeName)) engine::RegisterAnimComponents(app.Services().registry);
        root = &scene.CreateObject("Zombie");
        body = &Part("Body", {0, 1.2f, 0}, root);
        head = &Part("Head", {0, 0.75f, 0}, body);
        armLeft = &Part("ArmLeft", {-0.5f, 1.25f, 0}, root);
        armRight = &Part("ArmRight", {0.5f, 1.25f, 0}, root);
        legLeft = &Part("LegLeft", {-0.2f, 0.45f, 0}, root);
        legRight = &Part("LegRight", {0.2f, 0.45f, 0}, root);
        animator = &root->AddComponent<Animator>();
        // The parts exist before the animator is added, and this first frame lets it start up, so
        // each test begins with a creature at rest.
        app.RunFrames(1);
    }
    // The position is relative to the parent: the head at 0.75 on a body at 1.2 sits 1.95 above
    // the origin.
    SceneObject& Part(const char* name, glm::vec3 at, SceneObject* parent) {
        SceneObject& o = scene.CreateObject(name, parent);
        o.GetTransform().SetLocalPosition(at);
        return o;
    }
    // Degrees the part's lower end has swung forward (towards +Z) in its parent's frame.
    static float Swing(const SceneObject* o) {
        const glm::vec3 down = o->GetTransform().LocalRotation() * glm::vec3(0, -1, 0);
        return glm::degrees(std::atan2(down.z, -down.y));
    }
    // Runs 60 Hz frames for `seconds`, calling `each` after every one.
    void Run(double seconds, const std::function<void()>& each = [] {}) {
        // Adding 0.5 rounds to the nearest frame, so 0.3 s makes 18 frames even if the product
        // falls just below 18.
        for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) {
            app.RunFrames(1);
            each();
        }
    }
    // Records a position and an up direction for each part, both in its parent's frame. A turn
    // about the part's own up axis would leave the record unchanged.
    std::vector<glm::vec3> Poses() const {
        std::vector<glm::vec3> out;
        for (const SceneObject* o : {body, head, armLeft, armRight, legLeft, legRight}) {
            out.push_back(o->GetTransform().LocalPosition());
            out.push_back(o->GetTransform().LocalRotation() * glm::vec3(0, 1, 0));
        }
        return out;
    }
    // Returns the largest distance between matching entries, so one part out of place is enough to
    // fail a comparison. Both lists must come from Poses, as only the first one's length is
    // checked.
    static float Apart(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
        float most = 0.0f;
        for (size_t i = 0; i < a.size(); ++i) most = std::max(most, glm::distance(a[i], b[i]));
        return most;
    }

    // Must stay above the scene, whose initialiser calls it; members are initialised in the order
    // of their declaration.
    test::TestApp app;
    engine::Scene& scene = app.OpenEmpty();
    SceneObject *root, *body, *head, *armLeft, *armRight, *legLeft, *legRight;
    Animator* animator;
};

}  // namespace

// A parameter takes its kind from its first use or from the poses that need it, and later calls of
// another kind return false without changing it.
TEST_F(Creature, ParametersKeepTheirKind) {
    EXPECT_TRUE(animator->SetBool("Run", true));
    EXPECT_TRUE(animator->GetBool("Run"));
    EXPECT_TRUE(animator->SetFloat("Speed", 2.5f));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
    EXPECT_TRUE(animator->SetTrigger("Taunt"));
    EXPECT_TRUE(animator->IsTriggerSet("Taunt"));
    EXPECT_TRUE(animator->ResetTrigger("Taunt"));
    EXPECT_FALSE(animator->IsTriggerSet("Taunt"));

    // Unknown names read as unset; a name used as another kind is refused and reported.
    EXPECT_FALSE(animator->GetBool("Nothing"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Nothing"), 0.0f);
    EXPECT_FALSE(animator->SetBool("Attack", true)) << "the poses made Attack a trigger";
    EXPECT_FALSE(animator->GetBool("Attack"));
    EXPECT_FALSE(animator->IsTriggerSet("Attack"));
    EXPECT_FALSE(animator->SetTrigger("Run"));
    EXPECT_TRUE(animator->GetBool("Run")) << "unchanged by the refused call";
    // A refusal also has to name the object and the parameter in the log, so that a misspelt or
    // misused name can be found.
    EXPECT_NE(app.Log().find("Zombie: Animator: parameter \"Attack\""), std::string::npos) << app.Log();
}

TEST_F(Creature, RunSwingsTheLimbsInOppositionAndPausedItStandsStill) {
    const auto rest = Poses();
    animator->SetBool("Run", true);
    float legMin = 0, legMax = 0, worstOpposition = 0;
    Run(1.5, [&] {
        legMin = std::min(legMin, Swing(legLeft));
        legMax = std::max(legMax, Swing(legLeft));
        // The legs should cancel out, and the left arm should mirror the left leg scaled by
        // armSwingScale, so both sums stay near zero. The worst frame is kept, because a check at
        // the end alone could miss a drift in mid-stride.
        worstOpposition = std::max({worstOpposition, std::abs(Swing(legLeft) + Swing(legRight)),
                                    std::abs(Swing(armLeft) + Swing(legLeft) * animator->style.armSwingScale)});
    });
    EXPECT_EQ(animator->CurrentPose(), Animator::Pose::Run);
    // The peak can fall between two frames, so 90 percent of the amplitude is enough. Checking
    // both signs proves that the leg goes forward and back.
    EXPECT_GT(legMax, 0.9f * animator->style.swingAmplitude);
    EXPECT_LT(legMin, -0.9f * animator->style.swingAmplitude);
    EXPECT_LT(worstOpposition, 1.0f) << "legs against each other, each arm against its leg";

    // The swing turns about the hip, so the leg's top stays put.
    const glm::vec3 hip = legLeft->GetTransform().LocalPosition() +
                          legLeft->GetTransform().LocalRotation() * glm::vec3(0, animator->legPivot, 0);
    // Only the horizontal position is compared, with the leg's resting place at x = -0.2, z = 0.
    // Its height is left out.
    EXPECT_LT(glm::distance(glm::vec2(hip.x, hip.z), glm::vec2(-0.2f, 0.0f)), 0.01f);

    app.App().time.timeScale = 0.0f;
    // Taken after the time scale is set to zero, so the comparison can demand an exact match.
    const auto frozen = Poses();
    Run(0.5);
    EXPECT_EQ(Apart(Poses(), frozen), 0.0f) << "a paused game stands still";
    app.App().time.timeScale = 1.0f;

    animator->SetBool("Run", false);
    // Time has to run again before this, because the return to rest takes some frames to play out.
    Run(0.5);
    EXPECT_EQ(animator->CurrentPose(), Animator::Pose::Idle);
    EXPECT_LT(Apart(Poses(), rest), 1e-4f) << "back at rest";
}

// Each trigger plays its pose once: taken at the next frame, shown, and not shown again.
TEST_F(Creature, ATriggerPlaysItsPoseOnceAndIsTaken) {
    const auto rest = Poses();
    const float restBody = body->GetTransform().LocalPosition().y;
    struct Case {
        const char* trigger;
        Animator::Pose pose;
        float duration;
    };
    for (const Case& c : {Case{"Attack", Animator::Pose::Attack, animator->attackDuration},
                          Case{"JumpAttack", Animator::Pose::JumpAttack, animator->jumpDuration}}) {
        SCOPED_TRACE(c.trigger);
        animator->SetTrigger(c.trigger);
        // A single frame is enough to take the trigger and enter its pose. The rest of the motion
        // is sampled by the longer run below.
        app.RunFrames(1);
        EXPECT_FALSE(animator->IsTriggerSet(c.trigger)) << "taken";
        EXPECT_EQ(animator->CurrentPose(), c.pose);
        float arms = 0, lowest = restBody, highest = restBody;
        Run(c.duration + 0.1, [&] {
            // The smaller of the two arm angles counts in each frame, so both must be forward at
            // the same moment: 80 and 10 degrees count as 10.
            arms = std::max(arms, std::min(Swing(armLeft), Swing(armRight)));
            lowest = std::min(lowest, body->GetTransform().LocalPosition().y);
            highest = std::max(highest, body->GetTransform().LocalPosition().y);
        });
        EXPECT_GT(arms, 0.8f * animator->style.attackAngle) << "both arms lunge forward";
        if (c.pose == Animator::Pose::JumpAttack) {
            EXPECT_LT(lowest, restBody - 0.8f * animator->style.crouchDepth) << "crouches";
            EXPECT_GT(highest, restBody + 0.05f) << "then springs up";
        }
        EXPECT_EQ(animator->CurrentPose(), Animator::Pose::Idle);
        EXPECT_LT(Apart(Poses(), rest), 1e-4f);
        // A trigger that was left set would start the pose again during this second.
        Run(1.0);
        EXPECT_LT(Apart(Poses(), rest), 1e-4f) << "not played again";
    }
}

// An attack requested in mid-leap neither interrupts the leap nor gets lost. It is checked halfway
// through, and again about 0.05 s after the leap should end, while the attack is still playing.
TEST_F(Creature, ATriggerThatCannotPlayYetWaitsForItsTurn) {
    animator->SetTrigger("JumpAttack");
    app.RunFrames(1);
    animator->SetTrigger("Attack");
    Run(animator->jumpDuration * 0.5);
    EXPECT_EQ(animator->CurrentPose(), Animator::Pose::JumpAttack);
    EXPECT_TRUE(animator->IsTriggerSet("Attack")) << "kept while the leap plays";
    Run(animator->jumpDuration * 0.5 + 0.05);
    EXPECT_EQ(animator->CurrentPose(), Animator::Pose::Attack);
    EXPECT_FALSE(animator->IsTriggerSet("Attack"));
}

// Running and an attack are requested first, so death has to take over from a creature in motion
// and end in the same lying pose.
TEST_F(Creature, DeathTipsTheCreatureOverAndItStaysDown) {
    animator->SetBool("Run", true);
    animator->SetTrigger("Attack");
    Run(0.3);
    animator->SetTrigger("Death");
    Run(animator->deathDuration + 0.1);
    EXPECT_EQ(animator->CurrentPose(), Animator::Pose::Death);
    EXPECT_TRUE(animator->IsDead());
    // Tipped forward by 90 degrees about the feet: the body lies along +Z, near the ground.
    const glm::vec3 bodyUp = body->GetTransform().LocalRotation() * glm::vec3(0, 1, 0);
    EXPECT_GT(bodyUp.z, 0.99f);
    EXPECT_NEAR(body->GetTransform().LocalPosition().y, animator->style.deathLift, 0.05f);
    // The body's centre was 1.2 above the feet. A forward turn of 90 degrees about them takes (0,
    // 1.2, 0) to (0, 0, 1.2), and deathLift then supplies the height.
    EXPECT_NEAR(body->GetTransform().LocalPosition().z, 1.2f, 0.05f);
    EXPECT_LT(std::abs(Swing(legLeft) + 90.0f), 1.0f) << "legs lie with it, feet back at the pivot, no stride";
    const auto down = Poses();

    animator->SetBool("Run", true);
    animator->SetTrigger("Attack");
    // Long enough for a run or an attack to show if either could still move the body.
    Run(5.0);
    EXPECT_LT(Apart(Poses(), down), 1e-5f) << "stays down";
    EXPECT_TRUE(animator->IsTriggerSet("Attack")) << "a dead creature takes no trigger";
}

TEST(AnimatorSceneData, NamesPartsAnywhereBelowAndSkipsMissingOnes) {
    // Declared before the application that reads from it, so the folder outlives the application.
    test::TempDir dir;
    test::TestApp app(dir.Path().string());
    if (!app.Services().registry.Has(Animator::StaticTypeName)) engine::RegisterAnimComponents(app.Services().registry);
    // The paths start at the object that carries the Animator, and runBool replaces the name of
    // the run parameter. Robot has no arms, head or body, and Empty has no parts, so posing must
    // pass over what it cannot find.
    dir.Write("scenes/Anim.json", R"({"objects": [
        {"name": "Robot", "components": [
            {"type": "Animator", "legLeft": "Model/Hip/ShinL", "legRight": "Model/Hip/ShinR", "runBool": "Walk",
             "swingAmplitude": 20, "swingSpeed": 2, "legPivot": 0, "groundLevel": -1}],
         "children": [{"name": "Model", "children": [{"name": "Hip", "position": [0, -0.5, 0], "children": [
            {"name": "ShinL", "position": [-0.2, 0, 0]}, {"name": "ShinR", "position": [0.2, 0, 0]}]}]}]},
        {"name": "Empty", "components": [{"type": "Animator"}]}
    ]})");
    app.Open("Anim");
    engine::Scene& s = *app.Active();
    auto* animator = s.Find("Robot")->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FLOAT_EQ(animator->style.swingAmplitude, 20.0f);
    EXPECT_FLOAT_EQ(animator->groundLevel, -1.0f);
    animator->SetBool("Walk", true);
    // A death pose with no parts to move: the frames below must run through it without failing.
    s.Find("Empty")->GetComponent<Animator>()->SetTrigger("Death");
    float most = 0.0f;
    SceneObject* shin = s.Find("Robot/Model/Hip/ShinL");
    for (int i = 0; i < 60; ++i) {
        app.RunFrames(1);
        const glm::vec3 down = shin->GetTransform().LocalRotation() * glm::vec3(0, -1, 0);
        // Keeps the furthest forward swing over one second, which should reach the 20 degrees set
        // in the scene rather than a default.
        most = std::max(most, glm::degrees(std::atan2(down.z, -down.y)));
    }
    EXPECT_NEAR(most, 20.0f, 1.0f);
    // The hip only lies on the path to the shins, so its rotation must remain exactly the
    // identity.
    EXPECT_EQ(s.Find("Robot/Model/Hip")->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)) << "not a limb";
}
