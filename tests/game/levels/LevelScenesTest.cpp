/*
 * Opens each of the four level scenes and measures where its objects stand against the road, short
 * cuts and ground height held by the level's terrain. Each test begins with Open, which fills in
 * the terrain pointer and the road line; before that the pointer is null and the road is empty.
 * Object positions are flattened to x and z, turned into a distance from the centre line and often
 * a distance along it, then compared with half the road's width plus or minus a margin. Limits
 * therefore follow the terrain data, while heights are checked separately through HeightAt.
 */
#include <algorithm>
#include <map>

#include "engine/nav/NavAgent.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/level/GameComponent.h"
#include "game/screens/DetailController.h"
#include "game/level/LevelEnd.h"
#include "tests/game/levels/LevelFixture.h"

using game::Vehicles;
using test::Flat;

namespace {

// The parameter is the level number handed to Open. GoogleTest builds a fresh fixture for each
// test and level, so terrain and road start unset each time.
class EveryLevel : public test::LevelScene, public ::testing::WithParamInterface<int> {};

// GoogleTest appends this to the test's name, so it must be unique within the suite and hold only
// letters, digits and underscores: 3 gives "Level3".
std::string LevelName(const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); }

}  // namespace

TEST_P(EveryLevel, TheChosenCarSettlesOnTheRoadFacingAlongIt) {
    for (Vehicles car : {Vehicles::Hatchback, Vehicles::Military6X6, Vehicles::KnightRider}) {
        SCOPED_TRACE(static_cast<int>(car));
        Open(GetParam(), car);
        // Looked up again on each pass, because Open has just loaded the scene anew with another
        // car.
        game::Vehicle& v = Car();
        EXPECT_EQ(static_cast<int>(v.VehicleEnum()), static_cast<int>(car));
        // Clearance, contact and speed mean something only once the car has dropped onto its
        // wheels and come to rest.
        app.RunSeconds(2.0);
        const engine::Transform& t = v.GetTransform();
        const glm::vec3 p = t.Position();
        float along = 0.0f;
        // This call also fills in `along`, which the heading and start checks below depend on.
        EXPECT_LT(road.Distance(Flat(p), &along), 1.0f) << "the car rolled off the road";
        const float clearance = p.y - terrain->HeightAt(p);
        EXPECT_GT(clearance, 0.05f) << "the car sank into the ground";
        EXPECT_LT(clearance, 1.2f) << "the car hangs above the ground";
        EXPECT_TRUE(v.IsGrounded());
        // A cosine above 0.95 allows about 18 degrees off the road's direction. The sign is kept,
        // so a car facing backwards scores near -1 and fails.
        EXPECT_GT(glm::dot(glm::normalize(Flat(t.Forward())), road.Direction(along)), 0.95f);
        EXPECT_LT(along, 30.0f) << "the car does not start at the road's start";
        EXPECT_NEAR(v.speed, 0.0f, 2.0f);
        EXPECT_GT(v.health, 0.0f);
    }
}

TEST_P(EveryLevel, TheFinishStandsAcrossTheRoadNearItsEnd) {
    Open(GetParam(), Vehicles::Sedan);
    std::vector<game::LevelEnd*> ends;
    app.Active()->FindAll(ends);
    ASSERT_EQ(ends.size(), 1u);
    const engine::Transform& t = ends[0]->GetTransform();
    float along = 0.0f;
    EXPECT_LT(road.Distance(Flat(t.Position()), &along), 0.5f);
    // On a 1000 m road the finish must lie beyond 960 m.
    EXPECT_GT(along, road.Length() - 40.0f);
    EXPECT_NEAR(t.Position().y, terrain->HeightAt(t.Position()), 0.3f);
    // The finish's trigger spans the road: its long side lies across the road's direction.
    EXPECT_GT(std::fabs(glm::dot(glm::normalize(Flat(t.Forward())), road.Direction(along))), 0.95f);
    // Compares addresses: the finish must refer to this scene's own end screen, which has to start
    // hidden because its becoming active is what marks the end of a run.
    EXPECT_EQ(ends[0]->endScreenCanvas.Get(), &Find("EndScreen"));
    EXPECT_FALSE(Find("EndScreen").ActiveSelf());
}

TEST_P(EveryLevel, PickupsOfEveryKindLieOnTheRoadWithinReach) {
    Open(GetParam(), Vehicles::Sedan);
    std::vector<game::GameComponent*> pickups;
    app.Active()->FindAll(pickups);
    EXPECT_GE(pickups.size(), 20u);
    EXPECT_LE(pickups.size(), 160u);
    // Ramp lips: the only place a pickup may hang in the air, on the ramp's own line.
    std::vector<glm::vec2> lips;
    // Ramps are optional here. Without them `lips` stays empty, and any pickup 1.5 m or more above
    // the ground then fails.
    if (engine::SceneObject* ramps = app.Active()->Find("Ramps"))
        for (engine::SceneObject* r : ramps->Children())
            lips.push_back(Flat(r->GetTransform().Position()) + glm::normalize(Flat(r->GetTransform().Forward())) * 5.4f);
    const test::CutLegs cuts(*terrain);
    std::map<game::ComponentType, int> kinds;
    for (auto* p : pickups) {
        const glm::vec3 at = p->GetTransform().Position();
        SCOPED_TRACE(p->Object().Path());
        // Counts per type, but the check after the loop uses only the number of distinct keys, so
        // one pickup of a type is enough.
        kinds[p->componentType]++;
        // The 1 m margin lies inside the edge: a 10 m wide road accepts pickups less than 4 m from
        // its centre line. With no cuts, their distance is 1e9 and only the road can satisfy this.
        EXPECT_TRUE(road.Distance(Flat(at)) < terrain->roadWidth * 0.5f - 1.0f ||
                    cuts.Distance(Flat(at)) < terrain->cutWidth * 0.5f - 1.0f)
            << "neither on the road nor on a short cut";
        const float lift = at.y - terrain->HeightAt(at);
        EXPECT_GT(lift, 0.5f);
        // Lifts between 0.5 and 1.5 m are within a driving car's reach and need no ramp. From 1.5
        // up to 3.2 m a lip must be near.
        if (lift < 1.5f) continue;
        // Out of reach from the ground: only a car jumping the ramp just behind it collects it.
        const bool pastALip = std::any_of(lips.begin(), lips.end(), [&](glm::vec2 lip) {
            return glm::length(Flat(at) - lip) < 16.0f;
        });
        EXPECT_TRUE(pastALip) << "out of the car's reach, " << lift << " m up and not beyond a ramp";
        EXPECT_LT(lift, 3.2f) << "above a jumping car";
    }
    EXPECT_EQ(kinds.size(), 8u);
}

TEST_P(EveryLevel, PropsStandOnTheGroundAndOffTheRoad) {
    Open(GetParam(), Vehicles::Sedan);
    engine::SceneObject& props = Find("Props");
    // Kept apart from the combined list below, since the thinning check at the end covers only the
    // children of Props.
    const size_t count = props.Children().size();
    EXPECT_GT(count, 40u);
    EXPECT_LT(count, 150u);
    std::vector<engine::SceneObject*> all = props.Children();
    const auto& dressing = Find("StartScenery").Children();
    all.insert(all.end(), dressing.begin(), dressing.end());
    EXPECT_LT(all.size(), 150u);
    const test::CutLegs cuts(*terrain);
    for (engine::SceneObject* prop : all) {
        SCOPED_TRACE(prop->Path());
        const glm::vec3 at = prop->GetTransform().Position();
        // Here the margin lies outside the edge: for a 10 m road, more than 6 m from the centre
        // line. It is measured from the prop's origin, not its outline.
        EXPECT_GT(road.Distance(Flat(at)), terrain->roadWidth * 0.5f + 1.0f);
        EXPECT_GT(cuts.Distance(Flat(at)), terrain->cutWidth * 0.5f + 1.0f) << "on a short cut";
        EXPECT_NEAR(at.y, terrain->HeightAt(at), 1.0f);
    }
    // The default detail setting (Low) keeps every fourth.
    size_t shown = 0;
    for (engine::SceneObject* prop : props.Children()) shown += prop->ActiveSelf() ? 1 : 0;
    // Adding 3 before dividing rounds up, so 40 props leave 10 shown and 41 leave 11.
    EXPECT_EQ(shown, (count + 3) / 4);
}

TEST_P(EveryLevel, EnemiesStandOnTheNavMeshAwayFromTheStart) {
    Open(GetParam(), Vehicles::Sedan);
    engine::SceneObject* enemies = app.Active()->Find("Enemies");
    ASSERT_NE(enemies, nullptr) << "the level has no enemies: regenerate it (tools/content/regenerate.sh)";
    const glm::vec2 start = Flat(Car().GetTransform().Position());
    EXPECT_FALSE(enemies->Children().empty());
    app.RunSeconds(1.0);  // the navigation mesh is built and the creatures stand on it
    int hordes = 0;
    for (engine::SceneObject* e : enemies->Children()) {
        SCOPED_TRACE(e->Path());
        const glm::vec3 at = e->GetTransform().Position();
        EXPECT_EQ(e->Tag(), "Enemy");
        // Hordes stand on the road to be ploughed through; the rest wait beside it.
        const bool horde = e->Name().rfind("Horde", 0) == 0;
        hordes += horde;
        if (horde) {
            EXPECT_LT(road.Distance(Flat(at)), terrain->roadWidth * 0.5f);
        } else {
            EXPECT_GT(road.Distance(Flat(at)), terrain->roadWidth * 0.5f + 1.0f);
        }
        EXPECT_GT(glm::length(Flat(at) - start), 40.0f);
        engine::NavAgent* agent = e->GetComponent<engine::NavAgent>();
        ASSERT_NE(agent, nullptr);
        EXPECT_TRUE(agent->IsOnNavMesh());
        // The agent's origin sits baseOffset above its feet, so that is taken off before comparing
        // with the ground.
        EXPECT_NEAR(at.y - agent->baseOffset, terrain->HeightAt(at), 0.6f) << "not standing on the ground";
    }
    EXPECT_GT(hordes, 0) << "nothing to plough through";
}

// A cut leaves the road and rejoins it further on over two straight legs: far shorter than the
// road round the hairpin, on ground as flat as the road, signed at its mouth where the edge
// posts leave a gap, with pickups along it.
TEST_P(EveryLevel, ShortCutsAreShorterFlatSignedAndPaid) {
    Open(GetParam(), Vehicles::Sedan);
    const test::CutLegs cuts(*terrain);
    ASSERT_EQ(cuts.points.size() % 4, 0u) << "a cut is two legs";
    // Points come in fours by the check above, so two legs mean at least one whole cut.
    EXPECT_GE(cuts.Legs(), 2u) << "no short cut";
    std::vector<game::GameComponent*> pickups;
    app.Active()->FindAll(pickups);
    const auto& markers = Find("RoadMarkers").Children();
    for (size_t i = 0; i + 3 < cuts.points.size(); i += 4) {
        SCOPED_TRACE("cut " + std::to_string(i / 4));
        const glm::vec2 mouth = cuts.points[i], apex = cuts.points[i + 1], end = cuts.points[i + 3];
        // Exact equality works because both points get the same corner offset, so the level data
        // must store the apex twice with identical values. The measurements below treat it as one
        // point.
        ASSERT_EQ(apex, cuts.points[i + 2]) << "the legs do not meet";
        float s0 = 0.0f, s1 = 0.0f;
        EXPECT_LT(road.Distance(mouth, &s0), 0.5f);
        EXPECT_LT(road.Distance(end, &s1), 0.5f);
        // Half the road, its shoulder and half the cut together: at the bend the two strips must
        // not overlap.
        EXPECT_GT(road.Distance(apex), terrain->roadWidth * 0.5f + terrain->roadShoulder + terrain->cutWidth * 0.5f);
        const float length = glm::length(apex - mouth) + glm::length(end - apex);
        // A cut from 100 m to 300 m along the road must be shorter than 150 m. One that rejoins
        // before its mouth makes the right side negative and fails too.
        EXPECT_LT(length, (s1 - s0) * 0.75f) << "saves too little of the road's " << s1 - s0 << " m";
        // Flat along and across, every 2 m.
        for (float u = 0.0f; u < length - 2.0f; u += 2.0f) {
            // `u` runs over both legs as one length: with a 30 m first leg, u = 34 is 4 m into the
            // second.
            const bool first = u < glm::length(apex - mouth);
            const glm::vec2 a = first ? mouth : apex, b = first ? apex : end;
            const glm::vec2 dir = glm::normalize(b - a), side(dir.y, -dir.x);
            const glm::vec2 p = a + dir * (first ? u : u - glm::length(apex - mouth));
            auto h = [&](glm::vec2 q) { return terrain->HeightAt({q.x, 0.0f, q.y}); };
            // Rise over run across 2 m, so less than 0.4 m up or down per step. The tilt check
            // allows the same 0.4 m, but across 4 m.
            EXPECT_LT(std::fabs(h(p + dir * 2.0f) - h(p)) / 2.0f, 0.2f) << "steep at " << u << " m";
            EXPECT_LT(std::fabs(h(p + side * 2.0f) - h(p - side * 2.0f)) / 4.0f, 0.1f) << "tilted at " << u << " m";
        }
        int signs = 0, postsInTheMouth = 0;
        for (engine::SceneObject* m : markers) {
            const glm::vec2 at = Flat(m->GetTransform().Position());
            if (m->Name().rfind("CutSign", 0) == 0) {
                signs += glm::length(at - mouth) < 10.0f;
            } else if (m->Name().rfind("Post", 0) == 0) {
                postsInTheMouth += cuts.Distance(at) < terrain->cutWidth * 0.5f + 1.0f;
            }
        }
        EXPECT_GE(signs, 2) << "the mouth is not signed";
        EXPECT_EQ(postsInTheMouth, 0) << "edge posts across the mouth";
        // Narrowed to this cut's two legs, so that pickups on another cut are not credited to it.
        test::CutLegs one = cuts;
        one.points = {mouth, apex, apex, end};
        int paid = 0;
        for (auto* p : pickups) {
            const glm::vec2 at = Flat(p->GetTransform().Position());
            // Near the mouth and the end a pickup can lie on cut and road at once; the 8 m
            // condition leaves those out.
            paid += one.Distance(at) < 1.0f && road.Distance(at) > 8.0f;
        }
        EXPECT_GE(paid, 3) << "nothing to collect on it";
    }
}

TEST_P(EveryLevel, LaterLevelsHoldMoreKindsOfEnemy) {
    Open(GetParam(), Vehicles::Sedan);
    engine::SceneObject* enemies = app.Active()->Find("Enemies");
    ASSERT_NE(enemies, nullptr) << "the level has no enemies: regenerate it (tools/content/regenerate.sh)";
    std::map<std::string, int> kinds;
    for (engine::SceneObject* e : enemies->Children()) {
        // Kinds are told apart by component type, not by object name. A key appears in the map
        // only when a match is found.
        for (const char* kind : {"Zombie", "Alien", "Robot"})
            for (const auto& c : e->Components())
                if (c->TypeName() == kind) kinds[kind]++;
    }
    const int level = GetParam();
    EXPECT_GT(kinds["Zombie"], 0);
    // Tested both ways: level 1 must have no aliens, and level 2 aliens but no robots. `count` is
    // used because indexing would insert the key and make the kind look present.
    EXPECT_EQ(kinds.count("Alien") > 0, level >= 2);
    EXPECT_EQ(kinds.count("Robot") > 0, level >= 3);
    int total = 0;
    for (const auto& [kind, n] : kinds) total += n;
    // An enemy with none of the three components makes the total fall short, and one with two
    // pushes it over.
    EXPECT_EQ(total, static_cast<int>(enemies->Children().size()));
    if (level == 1) {
        EXPECT_LE(total, 20) << "the first level has few";
    }
    if (level == 4) {
        EXPECT_GE(total, 25) << "the last level has many";
    }
}

TEST_P(EveryLevel, LoadsCleanAtEveryDetailSettingWithTheRoadMarkedInFull) {
    using game::DetailType;
    for (DetailType detail : {DetailType::Low, DetailType::Medium, DetailType::High}) {
        SCOPED_TRACE(std::string(engine::EnumName(detail)));
        // Set before Open, so the scene is loaded with this setting already in place.
        game::GameController::SetDetailLevel(detail);
        // Taken before loading, so that messages from the load itself are in the part cut out
        // below. This relies on the log only growing.
        const std::string logBefore = app.Log();
        Open(GetParam(), Vehicles::Sedan);
        ASSERT_TRUE(app.RunSeconds(1.0)) << app.Log();
        const std::string log = app.Log().substr(logBefore.size());
        EXPECT_EQ(log.find("error"), std::string::npos) << log;
        EXPECT_EQ(log.find("warning"), std::string::npos) << log;
        const auto& props = Find("Props").Children();
        size_t shown = 0;
        for (engine::SceneObject* prop : props) shown += prop->ActiveSelf() ? 1 : 0;
        const size_t every = detail == DetailType::Low ? game::DetailController::LowKeepsEvery
                             : detail == DetailType::Medium ? game::DetailController::MediumKeepsEvery : 1;
        // Rounds up as well: keeping every third of 50 props gives 52 / 3 = 17, and a step of 1
        // expects them all.
        EXPECT_EQ(shown, (props.size() + every - 1) / every);
        // What makes the road readable and what a run meets are never thinned out.
        for (const char* group : {"RoadMarkers", "Ramps", "Obstacles", "FuelCans", "Pickups", "Enemies"}) {
            SCOPED_TRACE(group);
            const auto& children = Find(group).Children();
            // A level may have no fuel cans, but the group object must still exist, because Find
            // throws when it is absent.
            if (std::string_view(group) != "FuelCans") {
                EXPECT_FALSE(children.empty());
            }
            for (engine::SceneObject* c : children) EXPECT_TRUE(c->ActiveInHierarchy()) << c->Path();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Values(1, 2, 3, 4), LevelName);
