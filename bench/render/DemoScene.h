#pragma once
// The demo's content: terrain, a car with brake lights, props, particles and a HUD, all
// built from primitives at start-up so the demo needs no asset files.

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Font.h"
#include "engine/render/Heightfield.h"
#include "engine/render/Renderer.h"

namespace demo {

class DemoScene {
public:
    // terrainLods 1 draws every chunk at full detail (for comparison figures).
    DemoScene(engine::Renderer& renderer, int terrainLods);
    // Submits one frame at time `t` seconds (between BeginFrame and EndFrame); fps <= 0
    // leaves the frame rate off the HUD.
    void Submit(engine::Renderer& renderer, float t, int qualityLevel, float fps);
    engine::FrameSettings Settings(int qualityLevel) const;
    bool FontsLoaded() const { return _font.IsLoaded(); }

private:
    struct Prop {
        engine::MeshId mesh;
        engine::Material material;
        glm::mat4 model;
    };
    glm::vec3 RoadPoint(float s) const;  // centre of the road at distance parameter s
    float Height(float x, float z) const;
    void BuildTerrain(engine::Renderer& r);
    void BuildProps(engine::Renderer& r);
    void SubmitCar(engine::Renderer& r, const glm::mat4& carToWorld, bool braking);
    void SubmitParticles(engine::Renderer& r, const glm::mat4& carToWorld, float t);
    void SubmitHud(engine::Renderer& r, float t, float fps, int qualityLevel);

    std::vector<float> _heights;
    engine::HeightfieldDesc _terrain;
    struct Chunk {
        std::vector<engine::MeshId> lods;  // full detail first
        engine::Bounds bounds;
    };
    std::vector<Chunk> _chunks;
    int _terrainLods = 4;
    std::vector<Prop> _props;
    engine::MeshId _box, _cylinder, _sphere, _capsule, _wheel;
    engine::TextureId _ring, _panel, _ground;
    engine::Font _font, _bold;

    std::vector<glm::vec3> _smoke, _sparks;
    std::vector<float> _smokeSize, _sparkSize;
    std::vector<glm::vec4> _smokeColour, _sparkColour;
};

}  // namespace demo
