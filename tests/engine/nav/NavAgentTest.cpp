/*
 * Plays small navigation scenes in a headless app and checks where agents come to rest, how fast
 * they move and what they keep clear of. A test lays ground, adds blocks and agents through the
 * fixture's `scene` pointer, gives destinations, then lets Run step the app. Lambdas passed to Run
 * sample positions and velocities between frames, so a brush with a wall midway is caught as well
 * as a wrong end point. Expectations use tolerances in metres and metres per second, measured at
 * the agents' feet and mostly in the ground plane.
 */
#include <functional>

#include <glm/geometric.hpp>

#include "tests/engine/nav/NavScene.h"

namespace {

class NavAgents : public test::NavScene {
protected:
    // Runs 60 Hz frames for up to `seconds`, calling `each` after every frame; stops early
    // when it returns false.
    void Run(double seconds, const std::function<bool()>& each = [] { return true; }) {
        // Truncates to whole frames: Run(0.1) steps 6 and Run(0.5) steps 30, while anything under
        // 1/60 s steps none.
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            // A fatal assertion returns only from Run, so after a failed frame the calling test
            // still goes on to its own expectations.
            ASSERT_TRUE(app.RunFrames(1));
            if (!each()) return;
        }
    }
};

bool InsideWall(glm::vec3 p, float margin) { return std::abs(p.x) < 0.5f + margin && std::abs(p.z) < 8.0f + margin; }

}  // namespace

TEST_F(NavAgents, WalksAroundAWallToItsDestination) {
    for (bool withBody : {false, true}) {
        SCOPED_TRACE(withBody ? "with a rigid body" : "moving its transform");
        // Each pass opens a new empty scene, so `scene` and `nav` must be pointed at it before
        // Ground, Block and Agent, which create their objects through `scene`.
        app.OpenEmpty();
        scene = app.Active();
        scene->AddSystem(std::make_unique<engine::NavSystem>(*scene));
        nav = scene->GetSystem<engine::NavSystem>();
        Ground();
        Block("Wall", 0.0f, 0.0f, {1.0f, 3.0f, 16.0f});
        engine::NavAgent& agent = Agent("Walker", -5.0f, 0.0f, withBody);
        agent.angularSpeed = 360.0f;
        const glm::vec3 goal(5.0f, 0.0f, 0.0f);
        EXPECT_TRUE(agent.SetDestination(goal));
        float furthest = 0.0f;
        bool hitWall = false;
        // Goes on until the agent is both within 0.1 m and slower than 0.05 m/s. Testing distance
        // alone would end the run while it still moves, and speed alone would end it before it
        // sets off.
        Run(15.0, [&] {
            const glm::vec3 p = Feet(agent);
            furthest = std::max(furthest, std::abs(p.z));
            // Latches, so a single frame inside the wall fails the test even if the agent comes
            // out again.
            hitWall = hitWall || InsideWall(p, 0.3f);
            return Flat(p, goal) > 0.1f || FlatSpeed(agent.Velocity()) > 0.05f;
        });
        EXPECT_LT(Flat(Feet(agent), goal), 0.3f);
        EXPECT_GT(furthest, 8.0f) << "went round the end of the wall";
        EXPECT_FALSE(hitWall);
        EXPECT_TRUE(agent.IsOnNavMesh());
        // An up vector with y above 0.999 allows a tilt of about 2.5 degrees.
        EXPECT_GT(agent.GetTransform().Up().y, 0.999f) << "stays upright";
    }
}

// Speed while walking, where it comes to rest and how far is left, for several stopping
// distances, with and without a body.
TEST_F(NavAgents, StopsAtTheStoppingDistanceAtRest) {
    Ground(30.0f);
    struct Case {
        float stoppingDistance;
        bool withBody;
    };
    // One lane per case, 10 m apart from z = -20 to z = 20, so the agents walk side by side and
    // never need to give way.
    const Case cases[] = {{0.0f, false}, {2.0f, false}, {6.5f, false}, {0.0f, true}, {6.5f, true}};
    std::vector<engine::NavAgent*> agents;
    float z = -20.0f;
    for (const Case& c : cases) {
        engine::NavAgent& a = Agent("Agent" + std::to_string(agents.size()), -20.0f, z, c.withBody);
        a.SetStoppingDistance(c.stoppingDistance);
        a.speed = 3.5f;
        agents.push_back(&a);
        z += 10.0f;
    }
    // Offsetting from the feet keeps the goal at ground level for agents with a body too, whose
    // transform sits 1 m up. Each walks from x = -20 to x = 4.
    for (engine::NavAgent* a : agents) a->SetDestination(Feet(*a) + glm::vec3(24, 0, 0));
    std::vector<float> midSpeed(agents.size(), 0.0f);
    // Overwritten every frame, so what remains is the speed at 3 s. By then an agent at 3.5 m/s
    // has gone about 10.5 m, well short of the 17.5 m at which the longest stopping distance, 6.5
    // m, is reached.
    Run(3.0, [&] {
        for (size_t i = 0; i < agents.size(); ++i) midSpeed[i] = FlatSpeed(agents[i]->Velocity());
        return true;
    });
    Run(10.0);
    for (size_t i = 0; i < agents.size(); ++i) {
        const Case& c = cases[i];
        const engine::NavAgent& a = *agents[i];
        SCOPED_TRACE("stopping distance " + std::to_string(c.stoppingDistance) + (c.withBody ? ", body" : ""));
        EXPECT_NEAR(midSpeed[i], 3.5f, 0.2f) << "at full speed mid-way";
        const float left = Flat(Feet(a), a.Destination());
        // Inside it, not just short of it: whatever acts "within the stopping distance" (an
        // enemy's strike) must hold once the agent has stopped.
        if (c.stoppingDistance > 0.0f) {
            EXPECT_LT(left, c.stoppingDistance) << "at rest outside the stopping distance";
        } else {
            EXPECT_LE(left, 0.15f);
        }
        // With the check above, a stopping distance of 6.5 must leave between 6.1 and 6.5 m. For 0
        // the lower bound is negative and the 0.15 m limit does the work.
        EXPECT_GE(left, c.stoppingDistance - 0.4f) << "does not overshoot far into the stopping distance";
        // The lane is open, so the distance left along the path should match the straight line.
        EXPECT_NEAR(a.RemainingDistance(), left, 0.2f);
        EXPECT_LT(FlatSpeed(a.Velocity()), 0.05f) << "at rest";
    }
}

TEST_F(NavAgents, StopAndResumeKeepTheDestination) {
    Ground();
    engine::NavAgent& agent = Agent("Walker", -10.0f, 0.0f);
    agent.SetDestination({10, 0, 0});
    Run(2.0);
    agent.Stop();
    // A second to brake before the position is sampled; otherwise the slowing down itself would
    // count as drift.
    Run(1.0);
    const glm::vec3 held = Feet(agent);
    Run(1.0);
    EXPECT_LT(Flat(Feet(agent), held), 0.01f);
    EXPECT_LT(FlatSpeed(agent.Velocity()), 0.01f);
    // No destination is given again: arriving at x = 10 depends on the one set before Stop.
    agent.Resume();
    Run(8.0);
    EXPECT_LT(Flat(Feet(agent), {10, 0, 0}), 0.3f);
}

TEST_F(NavAgents, AnUnreachableDestinationLeadsToTheNearestReachablePoint) {
    Ground();
    // A closed pen round (8, 0): 4 m inside, 0.5 m walls, 3 m high.
    Block("North", 8.0f, 2.25f, {5.0f, 3.0f, 0.5f});
    // The 5 m slabs overlap at the corners, so the ring has no gap. Its outer faces lie 2.5 m from
    // the centre, the west one at x = 5.5.
    Block("South", 8.0f, -2.25f, {5.0f, 3.0f, 0.5f});
    Block("East", 10.25f, 0.0f, {0.5f, 3.0f, 5.0f});
    Block("West", 5.75f, 0.0f, {0.5f, 3.0f, 5.0f});
    engine::NavAgent& agent = Agent("Walker", -8.0f, 0.0f);
    const glm::vec3 inside(8, 0, 0);
    // Accepted although the point is walled in; the path then ends at a reachable point instead.
    EXPECT_TRUE(agent.SetDestination(inside));
    Run(12.0);
    const float fromInside = Flat(Feet(agent), inside);
    EXPECT_GT(fromInside, 2.5f + 0.4f) << "stays outside the pen";
    EXPECT_LT(fromInside, 3.8f) << "right against the west wall, the nearest side";
    EXPECT_LT(FlatSpeed(agent.Velocity()), 0.05f);
    // The requested point is still more than 2.9 m off here, so a value near zero can only refer
    // to the end of the partial path.
    EXPECT_LT(agent.RemainingDistance(), 0.2f) << "measured to the reachable end";
    const glm::vec3 rest = Feet(agent);
    // Three more seconds catch an agent that stops briefly and then wanders along the wall looking
    // for a way in.
    Run(3.0);
    EXPECT_LT(Flat(Feet(agent), rest), 0.1f) << "and stays there";
}

// Both walk the same line in opposite directions and swap places, so neither can arrive without
// one giving way.
TEST_F(NavAgents, TwoAgentsPassEachOther) {
    Ground();
    engine::NavAgent& a = Agent("A", -6.0f, 0.0f);
    engine::NavAgent& b = Agent("B", 6.0f, 0.0f);
    a.SetDestination({6, 0, 0});
    b.SetDestination({-6, 0, 0});
    float closest = 1e9f;
    Run(10.0, [&] {
        closest = std::min(closest, Flat(Feet(a), Feet(b)));
        return true;
    });
    // Centre distance against the sum of the radii: the factor 0.9 tolerates a tenth of overlap as
    // they squeeze by.
    EXPECT_GT(closest, 0.9f * (a.radius + b.radius)) << "kept apart while passing";
    EXPECT_LT(Flat(Feet(a), {6, 0, 0}), 0.3f);
    EXPECT_LT(Flat(Feet(b), {-6, 0, 0}), 0.3f);
}

TEST_F(NavAgents, OffTheMeshAnAgentStartsFromTheNearestPoint) {
    Ground();
    engine::NavAgent& agent = Agent("Outside", 25.0f, 3.0f);  // the ground ends at x = 20
    EXPECT_FALSE(agent.IsOnNavMesh()) << "nothing placed before the first step";
    Run(0.1);
    ASSERT_TRUE(agent.IsOnNavMesh());
    // Accepts x from 19.15 to 19.85: the agent is pulled in from 25 to the mesh, whose edge lies a
    // little inside the ground's edge at 20.
    EXPECT_NEAR(Feet(agent).x, 20.0f - 0.5f, 0.35f);
    EXPECT_NEAR(Feet(agent).z, 3.0f, 0.35f);
    EXPECT_TRUE(agent.Warp({-3, 5, -3}));
    // Measured in three dimensions, unlike the other arrival checks, so it also proves that a warp
    // aimed 5 m up lands on the ground.
    EXPECT_LT(glm::distance(Feet(agent), glm::vec3(-3, 0, -3)), 0.3f);
}

TEST_F(NavAgents, DestroyedOrSwitchedOffAgentsLeaveTheCrowd) {
    Ground();
    engine::NavAgent& stays = Agent("Stays", -5.0f, -5.0f);
    engine::NavAgent& goes = Agent("Goes", -5.0f, 5.0f);
    engine::NavAgent& sleeps = Agent("Sleeps", 5.0f, 5.0f);
    Run(0.1);
    ASSERT_EQ(nav->CrowdAgentCount(), 3);
    sleeps.Object().SetActive(false);
    // Checked with no frame in between: switching an object off takes its agent out of the crowd
    // at once.
    EXPECT_EQ(nav->CrowdAgentCount(), 2);
    scene->Destroy(goes.Object());
    Run(0.1);
    EXPECT_EQ(nav->CrowdAgentCount(), 1);
    EXPECT_EQ(nav->Agents().size(), 1u) << "only active agents are stepped";
    // The one left must still walk properly after its neighbours were removed from the crowd.
    stays.SetDestination({5, 0, -5});
    Run(5.0);
    EXPECT_LT(Flat(Feet(stays), {5, 0, -5}), 0.3f);
    sleeps.Object().SetActive(true);
    Run(0.1);
    EXPECT_EQ(nav->CrowdAgentCount(), 2);
    EXPECT_TRUE(sleeps.IsOnNavMesh());
}

// The enemies set their destination to the car every frame: the agent follows a moving
// target without stalling on path searches.
TEST_F(NavAgents, FollowsATargetMovedEveryFrame) {
    Ground(30.0f);
    engine::NavAgent& agent = Agent("Chaser", -20.0f, 0.0f);
    agent.speed = 5.0f;
    agent.SetStoppingDistance(3.0f);
    glm::vec3 target(0, 0, -10);
    float slowest = 1e9f;
    int frame = 0;
    Run(8.0, [&] {
        target.z += 2.0f / 60.0f;  // 2 m/s across the chaser's way
        agent.SetDestination(target);
        // The first second is left out for the agent to gather speed, and so is the stretch within
        // 6 m, where slowing for the 3 m stopping distance would lower the minimum.
        if (++frame > 60 && agent.RemainingDistance() > 6.0f) slowest = std::min(slowest, FlatSpeed(agent.Velocity()));
        return true;
    });
    EXPECT_GT(slowest, 4.0f) << "chases at speed while far";
    // The target has moved from z = -10 to about z = 6 and is still going, so 0.6 m of lag is
    // allowed beyond the stopping distance.
    EXPECT_LT(Flat(Feet(agent), target), 3.6f);
}

TEST_F(NavAgents, SceneDataSetsTheSurfaceAndTheAgent) {
    test::TempDir dir;
    // A separate app that reads its scenes from the temporary directory. The component types have
    // to be registered before Build, which looks up the names in the JSON.
    test::TestApp fileApp(dir.Path().string());
    if (!fileApp.Services().registry.Has(engine::NavAgent::StaticTypeName))
        engine::RegisterNavComponents(fileApp.Services().registry);
    dir.Write("scenes/Nav.json", R"({"objects": [
        {"name": "Ground", "position": [-20, 0, -20], "components": [
            {"type": "Terrain", "size": 40, "resolution": 41, "height": 0},
            {"type": "NavMeshSurface", "agentRadius": 0.6, "agentHeight": 1.8, "maxClimb": 0.3, "maxSlope": 40,
             "cellSize": 0.25, "cellHeight": 0.2, "tileSize": 32, "maxAgents": 8}]},
        {"name": "Zombie", "position": [0, 0, 0], "components": [
            {"type": "NavAgent", "speed": 2.5, "angularSpeed": 0, "acceleration": 12, "stoppingDistance": 1.5,
             "radius": 0.45, "height": 1.9, "baseOffset": 0}]}
    ]})");
    auto built = fileApp.Scenes().Build("Nav");
    if (!built->GetSystem<engine::NavSystem>()) built->AddSystem(std::make_unique<engine::NavSystem>(*built));
    fileApp.Scenes().Activate(std::move(built));
    // Activate took ownership and left `built` empty, so the scene is reached through the app from
    // here on.
    engine::Scene& s = *fileApp.Active();
    auto* agent = s.Find("Zombie")->GetComponent<engine::NavAgent>();
    auto* surface = s.Find("Ground")->GetComponent<engine::NavMeshSurface>();
    ASSERT_TRUE(agent && surface);
    EXPECT_FLOAT_EQ(surface->settings.agentRadius, 0.6f);
    EXPECT_EQ(surface->settings.tileSize, 32);
    EXPECT_EQ(surface->maxAgents, 8);
    EXPECT_FLOAT_EQ(agent->speed, 2.5f);
    EXPECT_FLOAT_EQ(agent->StoppingDistance(), 1.5f);
    EXPECT_TRUE(agent->SetDestination({10, 0, 0}));
    fileApp.RunSeconds(4.0);
    // Stops 1.5 m short of x = 10, at 8.5. At 2.5 m/s that takes about 3.4 s plus speeding up,
    // which fits in the 4 s run.
    EXPECT_NEAR(agent->GetTransform().Position().x, 10.0f - 1.5f, 0.3f);
    EXPECT_EQ(agent->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)) << "angularSpeed 0 leaves the rotation alone";
}

TEST_F(NavAgents, ARebuiltMeshReroutesAgentsOnTheirWay) {
    engine::NavMeshSurface& surface = Ground();
    engine::NavAgent& agent = Agent("Walker", -10.0f, 0.0f);
    agent.SetDestination({10, 0, 0});
    Run(1.0);
    // The agent must still be well west of the wall about to appear, whose near face is at x =
    // -0.5; otherwise the block could land on it or behind it.
    ASSERT_LT(Feet(agent).x, -4.0f);
    Block("Wall", 0.0f, 0.0f, {1.0f, 3.0f, 16.0f});
    ASSERT_TRUE(surface.Build());
    bool hitWall = false;
    Run(10.0, [&] {
        hitWall = hitWall || InsideWall(Feet(agent), 0.3f);
        return true;
    });
    EXPECT_FALSE(hitWall);
    EXPECT_LT(Flat(Feet(agent), {10, 0, 0}), 0.3f) << "kept its destination across the rebuild";
}

// Waiting creatures are most of a level's bodies: one at rest falls asleep (no terrain contact
// each step) and wakes when sent somewhere; one on ground too steep to stand on creeps down it
// for a moment and then is put to rest too, unless it is still bound somewhere (not idle).
TEST_F(NavAgents, AWaitingBodyAtRestSleepsAndWakesWhenSentSomewhere) {
    Ground();
    engine::SceneObject& slope = scene->CreateObject("Slope");
    slope.SetActive(false);
    slope.GetTransform().SetPosition({10.0f, 2.0f, 0.0f});
    // Turned about z, the box rises towards +x. Its top is near y = 2.25 at the centre, so a
    // creature placed at 3.3 with its feet 1 m lower starts just above the surface.
    slope.GetTransform().SetRotation(glm::angleAxis(glm::radians(7.0f), glm::vec3(0, 0, 1)));
    slope.AddComponent<engine::BoxCollider>().size = {8.0f, 0.5f, 8.0f};
    slope.SetActive(true);
    // Upright, slippery capsules, as the enemies are.
    auto creature = [&](const std::string& name, glm::vec3 at) -> engine::NavAgent& {
        engine::SceneObject& o = scene->CreateObject(name);
        o.SetActive(false);
        o.GetTransform().SetPosition(at);
        auto& agent = o.AddComponent<engine::NavAgent>();
        agent.baseOffset = 1.0f;
        auto& body = o.AddComponent<engine::RigidBody>();
        body.mass = 70.0f;
        body.freezeRotation = true;
        auto& capsule = o.AddComponent<engine::CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 2.0f;
        capsule.friction = 0.2f;
        o.SetActive(true);
        return agent;
    };
    engine::NavAgent& flat = creature("Flat", {-8.0f, 1.0f, 0.0f});
    engine::NavAgent& steep = creature("Steep", {10.0f, 3.3f, 0.0f});
    // Arrived where it stands, still bound there: it creeps on, as a chasing creature would.
    engine::NavAgent& bound = creature("Bound", {10.0f, 3.3f, 2.5f});
    // Set before the destination, which is its own position: it counts as arrived from the start
    // yet still has somewhere to be.
    bound.stoppingDistance = 5.0f;
    bound.SetDestination({10.0f, 3.3f, 2.5f});
    const glm::vec3 start = steep.GetTransform().Position();
    Run(0.5);
    EXPECT_FALSE(steep.Object().GetComponent<engine::RigidBody>()->IsSleeping());
    EXPECT_GT(glm::distance(steep.GetTransform().Position(), start), 1e-3f) << "creeps down the slope at first";
    Run(3.5);
    EXPECT_TRUE(flat.Object().GetComponent<engine::RigidBody>()->IsSleeping());
    EXPECT_TRUE(steep.Object().GetComponent<engine::RigidBody>()->IsSleeping()) << "the creep comes to rest";
    EXPECT_FALSE(bound.Object().GetComponent<engine::RigidBody>()->IsSleeping()) << "not idle: creeps on";
    const glm::vec3 before = steep.GetTransform().Position();
    const glm::vec3 boundBefore = bound.GetTransform().Position();
    bound.SetIdle(true);
    Run(2.0);
    // Exact equality is intended: a sleeping body is not moved by the simulation, so not even a
    // rounding difference is expected.
    EXPECT_EQ(steep.GetTransform().Position(), before) << "asleep on the slope";
    EXPECT_TRUE(bound.Object().GetComponent<engine::RigidBody>()->IsSleeping()) << "idle now: put to rest";
    EXPECT_GT(glm::distance(bound.GetTransform().Position(), boundBefore), 1e-3f);

    flat.SetDestination({-8, 0, 8});
    steep.SetDestination({2, 0, -4});
    Run(5.0);
    EXPECT_LT(Flat(Feet(flat), {-8, 0, 8}), 0.3f);
    // Must come at least 2 m nearer than where it slept: from around (10, 0) the goal is roughly
    // 8.9 m away, so under about 6.9 m has to be left.
    EXPECT_LT(Flat(Feet(steep), {2, 0, -4}), Flat(before, {2, 0, -4}) - 2.0f)
        << "a body put to rest on a slope wakes when sent somewhere";
}
