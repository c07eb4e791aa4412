#pragma once
// Rough ground made from a few parameters: fractal hills from a seed, with a road carved
// along a path of points. The same heights serve drawing, collision and the navigation mesh.
// The object's position is the terrain's corner; it spans +X and +Z from there.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsComponents.h"

namespace engine {

class Terrain final : public Component, public HeightfieldProvider {
public:
    static constexpr std::string_view StaticTypeName = "Terrain";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;

    // Scene data.
    float size = 256.0f;          // m along X and Z [> 0]
    int resolution = 129;         // samples per side [2, 1025]
    float height = 12.0f;         // m between the lowest and highest hills [>= 0]
    int seed = 1;
    float roughness = 0.5f;       // 0 smooth rolling hills .. 1 rocky [0, 1]
    float featureSize = 60.0f;    // m across the largest hills [> 1]
    float baseHeight = 0.0f;      // m added everywhere
    std::vector<glm::vec2> road;  // m, terrain-local (x, z) points of the road's centre line
    float roadWidth = 8.0f;       // m, flat part [>= 0]
    float roadShoulder = 6.0f;    // m over which the road blends into the hills [>= 0]
    float roadDepth = 0.3f;       // m the road sits below its surroundings
    // Short cuts off the road: pairs of terrain-local (x, z) points, each pair a straight track
    // cutWidth wide, carved and painted like the road (with its shoulder) but not part of it,
    // so the road's centre line, which puts cars back and guides drivers, stays one line.
    std::vector<glm::vec2> cuts;
    float cutWidth = 6.0f;        // m, flat part [>= 0]
    // The playfield's edge: within rimWidth of the square's sides the ground rises, first in
    // a low berm a car can see and drive up, then in a cliff it cannot, rimHeight in all. A
    // terrain with a rim bounds the world (WorldBounds); 0 leaves the ground as it is.
    float rimHeight = 14.0f;      // m [>= 0]
    float rimWidth = 10.0f;       // m [> 0]
    glm::vec3 colorLow{0.42f, 0.36f, 0.24f};   // dirt in the hollows
    glm::vec3 colorHigh{0.36f, 0.48f, 0.22f};  // grass on the tops
    glm::vec3 roadColor{0.50f, 0.43f, 0.33f};

    const HeightfieldShape& Heights() override;
    float CellSize() const { return size / static_cast<float>(resolution - 1); }
    // Ground height at terrain-local (x, z), bilinear between samples; clamped at the edges.
    float HeightAtLocal(float x, float z);
    // World height under a world point.
    float HeightAt(const glm::vec3& world);
    // How much of the road or a short cut is at this sample, 0..1 (for colouring).
    float RoadWeight(float x, float z) const;
    // Height the rim adds at terrain-local (x, z).
    float RimLift(float x, float z) const;
    bool HasRim() const { return rimHeight > 0.0f; }
    // Whether the world point lies over the terrain's square.
    bool Covers(const glm::vec3& world) const;
    // The point of the road's centre line nearest a world point (on the ground), and the road's
    // direction there, towards its end. False when there is no road.
    bool NearestRoadPoint(const glm::vec3& world, glm::vec3& point, glm::vec3& direction);
    // Height of the road's flat part at terrain-local (x, z), had the road passed there: the
    // broad hills it follows, less its depth. Needs no heightfield, so seeds can be tried cheaply.
    float RoadLevelAt(float x, float z) const;

private:
    class SegmentGrid;
    float RoadWeight(float x, float z, const SegmentGrid* near) const;
    void Build();
    HeightfieldShape _shape;
    bool _built = false;
};

}  // namespace engine
