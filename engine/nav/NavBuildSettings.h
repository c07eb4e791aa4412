#pragma once
// How a navigation mesh is cut from the level's geometry. The agent values say what the mesh
// is walkable for; the voxel values trade build time and memory for detail.

#include <string>

namespace engine {

struct NavBuildSettings {
    float agentRadius = 0.5f;   // m: the mesh keeps this far from walls and ledges [0, 10]
    float agentHeight = 2.0f;   // m of clearance an agent needs [0.1, 50]
    float maxClimb = 0.4f;      // m: steps up to this high are walked over [0, 10]
    float maxSlope = 45.0f;     // degrees: steeper ground is not walkable [0, 89]
    float cellSize = 0.3f;      // m, voxel side across the ground [0.05, 4]
    float cellHeight = 0.2f;    // m, voxel height [0.02, 2]
    int tileSize = 64;          // voxels along a tile's side (19.2 m by default) [16, 512]
    float minRegionArea = 4.0f;     // m²: walkable islands smaller than this are dropped [>= 0]
    float mergeRegionArea = 20.0f;  // m²: regions smaller than this merge into a neighbour [>= 0]
    float maxEdgeLength = 12.0f;    // m: longer border edges are split; 0 never splits [>= 0]
    float maxEdgeError = 1.3f;      // voxels a simplified border may leave the true one [0.1, 3]
    float detailSampleDistance = 1.8f;  // m between height samples of the surface; 0 none [0 or >= 0.9 cellSize]
    float detailMaxError = 0.2f;        // m the surface may be off the ground [>= 0]
    int threads = 0;            // tile builders; 0 one per core, at most 8 [>= 0]

    // Empty when every value is in range, else which one is not.
    std::string Check() const;
};

}  // namespace engine
