/*
 * Pins down the life cycle of scene objects and their components: when the early, enable, create,
 * frame and disable steps run, how activity passes down the hierarchy, and when destruction really
 * happens. Recorder components write their steps to the fixture's log, whose joined text shows the
 * exact order. Lookups, reparenting and references are checked on small hand-built trees. The last
 * tests use a component that keeps itself on the scene's tracked list, and compare that list with
 * a full walk or count destructions.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestApp.h"

using engine::SceneObject;
using test::CallLog;
using test::Recorder;

namespace {

class ObjectModel : public ::testing::Test {
protected:
    // Long physics steps keep fixed steps out of the call logs unless a test wants them.
    ObjectModel() { app.App().time.fixedDeltaTime = 10.0f; }
    test::TestApp app;
    CallLog log;
};

}  // namespace

// A scene being opened runs every early set-up before any creation step, so a behaviour that
// activates another object in its early set-up is seen by everyone's creation step.
TEST_F(ObjectModel, OpeningASceneRunsEarlySetupsBeforeCreationSteps) {
    // The scene is filled before it is activated, so no step runs while objects are added and the
    // log shows the opening as a whole.
    auto scene = std::make_unique<engine::Scene>(app.App(), "S");
    SceneObject& chooser = scene->CreateObject("Chooser");
    SceneObject& car = scene->CreateObject("Car");
    SceneObject& hud = scene->CreateObject("Hud");
    car.SetActive(false);
    auto& c = chooser.AddComponent<Recorder>(&log, "chooser");
    // The car is inactive when the opening starts. Switching it on here runs its early and enable
    // steps inside this call, which is why both come before chooser.enable in the log.
    c.onEarly = [&car] { car.SetActive(true); };
    car.AddComponent<Recorder>(&log, "car");
    hud.AddComponent<Recorder>(&log, "hud");
    app.Scenes().Activate(std::move(scene));
    EXPECT_EQ(log.Joined(), "chooser.early car.early car.enable chooser.enable hud.early hud.enable");
    log.calls.clear();
    // A 0.02 s step with a 0.02 s frame brings exactly one fixed step, showing that creation comes
    // before the first fixed step as well as the first frame step.
    app.App().time.fixedDeltaTime = 0.02f;
    app.RunFrames(1, 0.02);
    EXPECT_EQ(log.Joined(), "chooser.create car.create hud.create chooser.fixed car.fixed hud.fixed "
                            "chooser.frame car.frame hud.frame");
}

TEST_F(ObjectModel, InactiveObjectsRunNothingAndCreateOnFirstActivation) {
    engine::Scene& scene = app.OpenEmpty();
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& child = scene.CreateObject("Child", &parent);
    // Only the parent is switched off. The child's own flag stays on, yet it counts as inactive
    // through its parent, so adding a component to it runs nothing.
    parent.SetActive(false);
    child.AddComponent<Recorder>(&log, "child");
    app.RunFrames(3, 0.01);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    app.RunFrames(1, 0.01);
    EXPECT_EQ(log.Joined(), "child.early child.enable child.create child.frame");

    log.calls.clear();
    parent.SetActive(false);
    parent.SetActive(true);
    app.RunFrames(1, 0.01);
    EXPECT_EQ(log.Joined(), "child.disable child.enable child.frame") << "created only once";
}

TEST_F(ObjectModel, DisabledBehaviourIsSkippedAndResumes) {
    engine::Scene& scene = app.OpenEmpty();
    auto& r = scene.CreateObject("A").AddComponent<Recorder>(&log, "a");
    app.RunFrames(1, 0.01);
    r.SetEnabled(false);
    // Drops the start-up calls and anything logged by the switch-off, leaving only what the
    // disabled frames add.
    log.calls.clear();
    app.RunFrames(2, 0.01);
    EXPECT_TRUE(log.calls.empty());
    r.SetEnabled(true);
    app.RunFrames(1, 0.01);
    // No early or create step shows up again: enabling resumes a behaviour that has already been
    // set up.
    EXPECT_EQ(log.Joined(), "a.enable a.frame");
}

TEST_F(ObjectModel, DestructionWaitsForTheEndOfTheFrameAndRefsNoticeIt) {
    engine::Scene& scene = app.OpenEmpty();
    SceneObject& a = scene.CreateObject("A");
    SceneObject& child = scene.CreateObject("Child", &a);
    auto& rec = child.AddComponent<Recorder>(&log, "child");
    engine::Ref<Recorder> ref(&rec);
    engine::ObjectRef objectRef(&a);
    SceneObject& b = scene.CreateObject("B");
    b.AddComponent<Recorder>(&log, "b").onFrame = [&] { scene.Destroy(a); };
    app.RunFrames(1, 0.01);
    // Destroyed during b's frame step: gone once the frame ends, disabled on the way out.
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(objectRef.Get(), nullptr);
    // IsSet still holds after the target has died, so it cannot stand in for a null check on Get.
    EXPECT_TRUE(ref.IsSet());
    EXPECT_EQ(scene.Find("A"), nullptr);
    // Searches for the one tag because the log also holds the start-up and frame steps of both
    // recorders.
    EXPECT_NE(log.Joined().find("child.disable"), std::string::npos);
    // The slot is reused with a new generation; the old reference stays dead.
    SceneObject& c = scene.CreateObject("C");
    EXPECT_TRUE(scene.IsAlive(c.Id()));
    EXPECT_EQ(objectRef.Get(), nullptr);
}

TEST_F(ObjectModel, FindsComponentsOnChildrenAndParentsInOrder) {
    engine::Scene& scene = app.OpenEmpty();
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& a = scene.CreateObject("A", &root);
    SceneObject& b = scene.CreateObject("B", &root);
    SceneObject& a1 = scene.CreateObject("A1", &a);
    auto& ra1 = a1.AddComponent<Recorder>(&log, "a1");
    auto& rb = b.AddComponent<Recorder>(&log, "b");
    // The search goes depth first: A1, two levels down under A, is found before B, which sits
    // directly under the root but comes after A.
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &ra1);
    // The upward search starts at the object itself, so A1's own transform is returned and not
    // A's.
    EXPECT_EQ(a1.GetComponentInParent<engine::Transform>(), &a1.GetTransform());
    EXPECT_EQ(scene.Find("Root/A/A1"), &a1);
    // Each ".." climbs one level, from A1 to A and then to Root, before B is looked up among
    // Root's children.
    EXPECT_EQ(a1.Find("../../B"), &b);
    EXPECT_EQ(a1.Path(), "Root/A/A1");

    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &rb) << "inactive children are skipped";
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &ra1);
    std::vector<Recorder*> all;
    scene.FindAll(all, true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], &ra1);
    EXPECT_EQ(scene.FindFirstActive<Recorder>(), &rb);
    rb.SetEnabled(false);
    // A1 is still inactive through A at this point, so with B's recorder disabled there is no
    // candidate left.
    EXPECT_EQ(scene.FindFirstActive<Recorder>(), nullptr) << "a disabled behaviour is not active";
    a.SetActive(true);
    EXPECT_EQ(scene.FindFirstActive<Recorder>(), &ra1);
}

TEST_F(ObjectModel, ComponentAddedAtRunTimeStartsAtOnce) {
    engine::Scene& scene = app.OpenEmpty();
    SceneObject& a = scene.CreateObject("A");
    app.RunFrames(1, 0.01);
    a.AddComponent<Recorder>(&log, "late");
    // In a running scene the early and enable steps run inside AddComponent, while creation waits
    // for the next frame.
    EXPECT_EQ(log.Joined(), "late.early late.enable");
    app.RunFrames(1, 0.01);
    EXPECT_EQ(log.Joined(), "late.early late.enable late.create late.frame");
}

TEST_F(ObjectModel, ReparentingKeepsTheWorldPose) {
    engine::Scene& scene = app.OpenEmpty();
    SceneObject& parent = scene.CreateObject("P");
    parent.GetTransform().SetPosition({10, 0, 0});
    // The parent is both moved and turned, so keeping the world position needs a new local one
    // that undoes the rotation as well as the offset.
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    SceneObject& o = scene.CreateObject("O");
    o.GetTransform().SetPosition({1, 2, 3});
    o.SetParent(&parent);
    const glm::vec3 p = o.GetTransform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    // O has left the list of roots on gaining a parent; only P remains.
    EXPECT_EQ(scene.Roots().size(), 1u);
}

namespace {

// Keeps itself on its scene's tracked list the way the per-frame systems' components do, and
// may destroy another object from its own destruction hook.
class Listed final : public engine::Component {
public:
    static constexpr std::string_view StaticTypeName = "Listed";
    std::string_view TypeName() const override { return StaticTypeName; }
    int* destroyed = nullptr;
    SceneObject* alsoDestroy = nullptr;

protected:
    void OnActivated() override { GetScene().Track(*this); }
    void OnDeactivated() override { GetScene().Untrack(*this); }
    void OnDestroyed() override {
        // Deactivation may already have taken this component off the list, so Untrack has to
        // accept one that is no longer there.
        GetScene().Untrack(*this);
        if (destroyed) ++*destroyed;
        // Queues another object while destruction is already under way.
        if (alsoDestroy) GetScene().Destroy(*alsoDestroy);
    }
};

// The tracked list holds what a walk of the active objects finds, and Precedes puts it in the
// walk's order.
void ExpectTrackedMatchesTheWalk(const engine::Scene& scene, const char* when) {
    std::vector<Listed*> walked;
    scene.FindAll(walked);
    std::vector<Listed*> tracked;
    for (Listed* l : scene.Tracked<Listed>()) tracked.push_back(l);
    // The tracked list has no promised order, so it is sorted before the comparison. Comparing
    // whole vectors then also catches missing, extra and repeated entries.
    std::sort(tracked.begin(), tracked.end(), [&](const Listed* a, const Listed* b) { return scene.Precedes(*a, *b); });
    EXPECT_EQ(tracked, walked) << when;
}

}  // namespace

TEST_F(ObjectModel, TrackedComponentsFollowActivationReparentingAndDestruction) {
    engine::Scene& scene = app.OpenEmpty();
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    SceneObject& a1 = scene.CreateObject("A1", &a);
    SceneObject& a2 = scene.CreateObject("A2", &a);
    SceneObject& b1 = scene.CreateObject("B1", &b);
    for (SceneObject* o : {&b1, &a2, &a, &a1, &b}) o->AddComponent<Listed>();  // listed out of scene order
    a2.AddComponent<Listed>();  // two on one object
    ExpectTrackedMatchesTheWalk(scene, "as added");
    EXPECT_EQ(scene.Tracked<Listed>().size(), 6u);

    a.SetActive(false);
    ExpectTrackedMatchesTheWalk(scene, "a subtree switched off");
    // A, A1 and the two on A2 drop out, leaving B and B1 of the six.
    EXPECT_EQ(scene.Tracked<Listed>().size(), 2u);
    a.SetActive(true);
    b.SetActive(false);
    // B1 becomes active through the move alone, with no SetActive call on it, and must be tracked
    // from then on.
    b1.SetParent(&a2);  // from an inactive parent to an active one
    ExpectTrackedMatchesTheWalk(scene, "moved out from under an inactive parent");
    a1.SetParent(&b);
    ExpectTrackedMatchesTheWalk(scene, "moved under an inactive parent");
    b.SetActive(true);
    ExpectTrackedMatchesTheWalk(scene, "back on");

    // B1 was moved under A2 and goes with this subtree; A1 was moved under B and survives.
    scene.Destroy(a);
    app.RunFrames(1, 0.01);
    ExpectTrackedMatchesTheWalk(scene, "a subtree destroyed");
    EXPECT_EQ(scene.Tracked<Listed>().size(), 2u) << "B and A1 under it";
    EXPECT_TRUE(scene.Tracked<Recorder>().empty()) << "a type nobody tracks";
}

// One case of the test below; the name only labels its failures.
struct DestroyOrder {
    const char* name;
    bool parentFirst;
};

// Objects queued for destruction in one frame may contain each other: each is destroyed once,
// and nothing already freed is touched (ASan holds the second half of that).
TEST_F(ObjectModel, AParentAndItsChildDestroyedInOneFrameGoOnce) {
    for (const DestroyOrder order : {DestroyOrder{"parent first", true}, DestroyOrder{"child first", false}}) {
        engine::Scene& scene = app.OpenEmpty();
        int destroyed = 0;
        SceneObject& parent = scene.CreateObject("Parent");
        SceneObject& child = scene.CreateObject("Child", &parent);
        SceneObject& grandchild = scene.CreateObject("Grandchild", &child);
        SceneObject& bystander = scene.CreateObject("Bystander");
        SceneObject& late = scene.CreateObject("Late");  // destroyed by a destruction hook
        for (SceneObject* o : {&parent, &child, &grandchild, &late}) o->AddComponent<Listed>().destroyed = &destroyed;
        child.GetComponent<Listed>()->alsoDestroy = &late;
        // Ids are copied out beforehand because the objects themselves may not be touched once the
        // frame has freed them.
        const engine::ObjectId ids[] = {parent.Id(), child.Id(), grandchild.Id(), late.Id()};
        if (order.parentFirst) {
            scene.Destroy(parent);
            scene.Destroy(grandchild);
            scene.Destroy(child);
        } else {
            scene.Destroy(grandchild);
            scene.Destroy(child);
            scene.Destroy(parent);
        }
        // One frame has to be enough for Late too, though it is queued only when the child's
        // destruction hook runs.
        app.RunFrames(1, 0.01);
        // Parent, child, grandchild and Late make four; a second destruction of one of them would
        // push the count higher.
        EXPECT_EQ(destroyed, 4) << order.name;
        for (const engine::ObjectId id : ids) EXPECT_FALSE(scene.IsAlive(id)) << order.name;
        EXPECT_TRUE(scene.IsAlive(bystander.Id())) << order.name;
        EXPECT_EQ(scene.Roots().size(), 1u) << order.name;
        EXPECT_TRUE(scene.Tracked<Listed>().empty()) << order.name;
    }
}
