#include <cstdint>
#include <filesystem>
#include <limits>
#include <sstream>
#include <thread>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/ColliderDesc.h"
#include "tests/engine/nav/NavScene.h"
#include "tests/support/CacheFiles.h"

namespace {

using test::NavScene;

glm::vec3 Normal(const engine::NavGeometry& g, size_t t) {
    const glm::vec3& a = g.vertices[static_cast<size_t>(g.indices[t * 3])];
    const glm::vec3& b = g.vertices[static_cast<size_t>(g.indices[t * 3 + 1])];
    const glm::vec3& c = g.vertices[static_cast<size_t>(g.indices[t * 3 + 2])];
    return glm::cross(b - a, c - a);
}

engine::HeightfieldShape Field(int n, float cell, float slopePerMetre = 0.0f) {
    engine::HeightfieldShape f;
    f.columns = f.rows = n;
    f.cellSize = cell;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) f.heights.push_back(slopePerMetre * static_cast<float>(x) * cell);
    return f;
}

}  // namespace

// Recast keeps a triangle as floor only if its normal points up: ground must face up however
// it is posed, and box faces must face out (a box's underside facing up would be floor).
TEST(NavGeometry, GroundFacesUpAndBoxesFaceOut) {
    engine::NavGeometry g;
    g.AddHeightfield(Field(4, 1.0f), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    g.AddHeightfield(Field(4, 1.0f), {10, 0, 0}, glm::angleAxis(glm::radians(135.0f), glm::vec3(0, 1, 0)));
    const size_t groundTriangles = g.TriangleCount();
    ASSERT_EQ(groundTriangles, 2u * 9u * 2u);
    for (size_t t = 0; t < groundTriangles; ++t) EXPECT_GT(Normal(g, t).y, 0.0f) << "triangle " << t;

    const glm::vec3 center(3, 2, -4);
    g.AddBox(center, glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 1, 0))), {1, 0.5f, 2});
    ASSERT_EQ(g.TriangleCount(), groundTriangles + 12u);
    for (size_t t = groundTriangles; t < g.TriangleCount(); ++t) {
        const glm::vec3 mid = (g.vertices[static_cast<size_t>(g.indices[t * 3])] +
                               g.vertices[static_cast<size_t>(g.indices[t * 3 + 1])] +
                               g.vertices[static_cast<size_t>(g.indices[t * 3 + 2])]) / 3.0f;
        EXPECT_GT(glm::dot(Normal(g, t), mid - center), 0.0f) << "box triangle " << t;
    }
    ASSERT_EQ(g.boxes.size(), 1u);
}

TEST(NavMeshBuild, RefusesWithAReasonNamingWhatToChange) {
    engine::NavGeometry flat;
    flat.AddHeightfield(Field(11, 1.0f), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    engine::NavGeometry steep;  // 60 degrees
    steep.AddHeightfield(Field(11, 1.0f, 1.732f), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    engine::NavBuildSettings badCell;
    badCell.cellSize = 0.0f;
    const struct {
        const char* what;
        const engine::NavGeometry* geometry;
        engine::NavBuildSettings settings;
        const char* mustMention;
    } cases[] = {
        {"nothing to build on", nullptr, {}, "no static geometry"},
        {"a setting out of range", &flat, badCell, "cellSize"},
        {"only ground steeper than maxSlope", &steep, {}, "no walkable ground"},
    };
    const engine::NavGeometry empty;
    for (const auto& c : cases) {
        engine::NavBuild built = engine::NavMesh::Build(c.geometry ? *c.geometry : empty, c.settings);
        EXPECT_EQ(built.mesh, nullptr) << c.what;
        EXPECT_NE(built.error.find(c.mustMention), std::string::npos) << c.what << ": " << built.error;
    }
    engine::NavBuild ok = engine::NavMesh::Build(flat, {});
    ASSERT_NE(ok.mesh, nullptr) << ok.error;
    EXPECT_GT(ok.stats.polygons, 0);
}

// A collider far from the rest once looped forever counting tiles (2^31 m) or threw
// length_error (1e7-1e8 m); such geometry is refused as too large, quickly.
TEST(NavMeshBuild, FarFlungGeometryIsRefusedAsTooLarge) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        glm::vec3 far;
        const char* mustMention;
    } cases[] = {{{2147483648.0f, 0, 0}, "raise tileSize"},
                 {{0, 0, 3e7f}, "raise tileSize"},
                 {{-1e8f, 0, 1e8f}, "raise tileSize"},
                 {{3e38f, 0, -3e38f}, "raise tileSize"},
                 {{nan, 0, 0}, "not a finite number"}};
    for (const auto& [far, mustMention] : cases) {
        engine::NavGeometry g;
        g.AddHeightfield(Field(11, 1.0f), {0, 0, 0}, glm::quat(1, 0, 0, 0));
        g.AddBox(far, glm::quat(1, 0, 0, 0), glm::vec3(0.5f));
        const engine::NavBuild built = engine::NavMesh::Build(g, {});
        EXPECT_EQ(built.mesh, nullptr) << far.x << " " << far.z;
        EXPECT_TRUE(built.tooLarge) << far.x << " " << far.z << ": " << built.error;
        EXPECT_NE(built.error.find(mustMention), std::string::npos) << built.error;
    }
}

TEST_F(NavScene, WallsAndBlocksAreSolidAndPathsGoAroundThem) {
    engine::NavMeshSurface& surface = Ground();
    Block("Wall", 0.0f, 0.0f, {1.0f, 3.0f, 16.0f});    // x in [-0.5, 0.5], z in [-8, 8]
    Block("Block", 10.0f, 10.0f, {5.0f, 3.0f, 5.0f});  // a solid 3 m cube-ish rock
    engine::NavMesh* mesh = surface.Mesh();
    ASSERT_NE(mesh, nullptr) << surface.LastError();
    const float r = surface.settings.agentRadius;

    glm::vec3 p;
    ASSERT_TRUE(mesh->NearestPoint({-5, 0, 3}, {0.5f, 1, 0.5f}, p));
    EXPECT_NEAR(p.y, 0.0f, 0.25f) << "open ground is floor at its height";
    // The wall's footprint and a margin of the agent's radius around it are not.
    ASSERT_TRUE(mesh->NearestPoint({0.1f, 0, 2}, {3, 1, 3}, p));
    EXPECT_GE(std::abs(p.x), 0.5f + r - 0.15f) << p.x;
    // Inside the rock there is 3 m of room above the ground, more than an agent needs, but it
    // is solid: no floor there. Its top is floor, an island no one reaches from the ground.
    ASSERT_TRUE(mesh->NearestPoint({10, 0, 10}, {3.5f, 0.5f, 3.5f}, p));
    const bool underTheTop = std::max(std::abs(p.x - 10.0f), std::abs(p.z - 10.0f)) < 2.5f + r - 0.15f;
    EXPECT_FALSE(underTheTop && p.y < 2.5f) << "floor inside the rock at " << p.x << ", " << p.y << ", " << p.z;
    ASSERT_TRUE(mesh->NearestPoint({10, 3, 10}, {0.5f, 0.5f, 0.5f}, p));
    EXPECT_NEAR(p.y, 3.0f, 0.3f);

    std::vector<glm::vec3> corners;
    ASSERT_EQ(mesh->FindPath({-5, 0, 0}, {5, 0, 0}, corners), engine::NavPathStatus::Complete);
    float furthest = 0.0f;
    for (const glm::vec3& c : corners) furthest = std::max(furthest, std::abs(c.z));
    EXPECT_GT(furthest, 8.0f) << "rounds an end of the wall";
    EXPECT_GT(engine::NavMesh::PathLength(corners), 19.0f);
    EXPECT_EQ(mesh->FindPath({-5, 0, 0}, {10, 3, 10}, corners), engine::NavPathStatus::Partial);
}

// 256 m of hills with a road, as a level has: every point of the open ground is on the mesh
// and a path crosses the level.
TEST_F(NavScene, ALevelSizedTerrainIsWalkableEndToEnd) {
    engine::SceneObject& o = scene->CreateObject("Terrain");
    auto& t = o.AddComponent<engine::Terrain>();
    t.size = 256.0f;
    t.resolution = 129;
    t.height = 12.0f;
    t.road = {{10, 10}, {128, 60}, {246, 246}};
    auto& surface = o.AddComponent<engine::NavMeshSurface>();
    engine::NavMesh* mesh = surface.Mesh();
    ASSERT_NE(mesh, nullptr) << surface.LastError();
    for (float x = 20; x < 250; x += 37)
        for (float z = 20; z < 250; z += 41) {
            glm::vec3 p;
            ASSERT_TRUE(mesh->NearestPoint({x, t.HeightAtLocal(x, z), z}, {0.5f, 1, 0.5f}, p)) << x << ", " << z;
            EXPECT_NEAR(p.y, t.HeightAtLocal(x, z), 0.5f) << x << ", " << z;
        }
    std::vector<glm::vec3> corners;
    EXPECT_EQ(mesh->FindPath({10, t.HeightAtLocal(10, 10), 10}, {246, t.HeightAtLocal(246, 246), 246}, corners),
              engine::NavPathStatus::Complete);
}

// Scenes are built detached on a loader thread and the mesh is cut there too. Going live, it is
// kept while the geometry is as it was cut, and cut again when the scene's set-up moved a wall;
// either way the agent walks round what is there.
TEST_F(NavScene, AMeshCutWhereTheSceneIsBuiltIsKeptUnlessTheSetUpChangedTheWalls) {
    const struct {
        const char* what;
        bool wallGoesBeforeLive;
        bool keptMesh;
    } cases[] = {
        {"geometry as cut", false, true},
        {"a wall switched off by the set-up", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto building = std::make_unique<engine::Scene>("Loading");
        scene = building.get();
        engine::NavMeshSurface& surface = Ground();
        engine::SceneObject& wall = Block("Wall", 0.0f, 0.0f, {1.0f, 3.0f, 16.0f});
        engine::NavAgent& agent = Agent("Walker", -5.0f, 0.0f);
        std::ostringstream log;
        bool built = false;
        std::thread worker([&] { built = engine::PrepareNavMesh(*building, log); });
        worker.join();
        ASSERT_TRUE(built) << log.str();
        ASSERT_TRUE(surface.IsBuilt()) << "cut on the worker";
        const engine::NavMesh* cut = surface.Mesh();
        if (c.wallGoesBeforeLive) wall.SetActive(false);

        app.Scenes().Activate(std::move(building));
        ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
        EXPECT_EQ(surface.Mesh() == cut, c.keptMesh);
        std::vector<glm::vec3> corners;
        ASSERT_EQ(surface.Mesh()->FindPath({-5, 0, 0}, {5, 0, 0}, corners), engine::NavPathStatus::Complete);
        // Round the 16 m wall the way is near 19 m; straight through, 10 m.
        float length = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i) length += Flat(corners[i - 1], corners[i]);
        EXPECT_EQ(length > 15.0f, !c.wallGoesBeforeLive) << length << " m";
        app.RunSeconds(8.0);
        EXPECT_LT(Flat(Feet(agent), {5, 0, 0}), 0.3f);
    }
}

namespace {

// Ground with a wall across it: enough for a path that must go round.
engine::NavGeometry WalledGround() {
    engine::NavGeometry g;
    g.AddHeightfield(Field(41, 1.0f), {-20, 0, -20}, glm::quat(1, 0, 0, 0));
    g.AddBox({0, 1.5f, 0}, glm::quat(1, 0, 0, 0), {0.5f, 1.5f, 8.0f});
    return g;
}

}  // namespace

// Read back, the mesh answers every query as the one that was cut; it is one file, written whole.
TEST(NavMeshCache, AMeshReadBackAnswersAsTheOneCut) {
    test::TempDir dir;
    const engine::NavGeometry g = WalledGround();
    const engine::NavBuildSettings settings;
    const engine::NavBuild cut = engine::NavMesh::BuildCached(g, settings, dir.Path().string());
    ASSERT_TRUE(cut.mesh) << cut.error;
    EXPECT_FALSE(cut.fromCache);
    const auto files = ::test::FilesIn(dir.Path());
    ASSERT_EQ(files.size(), 1u) << "no part file left behind";
    EXPECT_EQ(files[0].extension(), ".bin");

    const engine::NavBuild read = engine::NavMesh::BuildCached(g, settings, dir.Path().string());
    ASSERT_TRUE(read.mesh) << read.error;
    EXPECT_TRUE(read.fromCache);
    EXPECT_EQ(read.stats.tiles, cut.stats.tiles);
    EXPECT_EQ(read.stats.polygons, cut.stats.polygons);
    std::vector<glm::vec3> a, b;
    EXPECT_EQ(cut.mesh->FindPath({-5, 0, 0}, {5, 0, 0}, a), engine::NavPathStatus::Complete);
    EXPECT_EQ(read.mesh->FindPath({-5, 0, 0}, {5, 0, 0}, b), engine::NavPathStatus::Complete);
    EXPECT_EQ(a, b);
    glm::vec3 pa, pb;
    ASSERT_TRUE(cut.mesh->NearestPoint({0.2f, 3.0f, 3.0f}, {2, 4, 2}, pa));
    ASSERT_TRUE(read.mesh->NearestPoint({0.2f, 3.0f, 3.0f}, {2, 4, 2}, pb));
    EXPECT_EQ(pa, pb);
}

// A file is named by what the mesh is cut from: other geometry or another setting that shapes
// the mesh is another file; the number of build threads is not.
TEST(NavMeshCache, TheKeyFollowsTheGeometryAndTheSettingsThatShapeTheMesh) {
    const engine::NavGeometry g = WalledGround();
    const engine::NavBuildSettings base;
    engine::NavBuildSettings threads = base, cell = base, radius = base;
    threads.threads = 3;
    cell.cellSize = 0.25f;
    radius.agentRadius = 0.6f;
    engine::NavGeometry moved = g;
    moved.boxes[0].center.x += 0.01f;
    const std::uint64_t key = engine::NavMesh::CacheKey(g, base);
    EXPECT_EQ(engine::NavMesh::CacheKey(g, threads), key);
    EXPECT_NE(engine::NavMesh::CacheKey(g, cell), key);
    EXPECT_NE(engine::NavMesh::CacheKey(g, radius), key);
    EXPECT_NE(engine::NavMesh::CacheKey(moved, base), key);
}

// Whatever is in the file where the mesh would be, only a whole file for this very input is
// used: anything else is cut again, and the file replaced with a good one.
TEST(NavMeshCache, AShortDamagedOrForeignFileIsCutAgainAndReplaced) {
    test::TempDir other;
    engine::NavGeometry otherGround;
    otherGround.AddHeightfield(Field(21, 1.0f), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(engine::NavMesh::BuildCached(otherGround, {}, other.Path().string()).mesh);
    const std::string foreign = ::test::ReadFileBytes(::test::FilesIn(other.Path()).at(0));

    test::TempDir dir;
    const engine::NavGeometry g = WalledGround();
    ASSERT_TRUE(engine::NavMesh::BuildCached(g, {}, dir.Path().string()).mesh);
    const std::filesystem::path file = ::test::FilesIn(dir.Path()).at(0);
    const std::string good = ::test::ReadFileBytes(file);
    std::string flipped = good;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 24)},
        {"cut short", good.substr(0, good.size() / 2)},
        {"one byte changed", flipped},
        {"longer than written", good + "trailing"},
        {"another level's mesh", foreign},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::test::WriteFileBytes(file, c.bytes);
        const engine::NavBuild b = engine::NavMesh::BuildCached(g, {}, dir.Path().string());
        ASSERT_TRUE(b.mesh) << b.error;
        EXPECT_FALSE(b.fromCache);
        std::vector<glm::vec3> corners;
        EXPECT_EQ(b.mesh->FindPath({-5, 0, 0}, {5, 0, 0}, corners), engine::NavPathStatus::Complete);
        EXPECT_EQ(::test::ReadFileBytes(file), good) << "replaced by a good file";
    }
}
