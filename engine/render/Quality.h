#pragma once
// Graphics quality presets 0..4 (VeryLow, Low, Medium, High, UltraHd). Each level changes
// real cost, not just a label:
//
//   level | render scale | edges    | shadow map                       | draw distance | lamps | terrain detail
//   ------+--------------+----------+----------------------------------+---------------+-------+---------------
//     0   |    0.50      | as drawn | off                              |    150 m      |   0   |     15 m
//     1   |    0.60      | FXAA     | off                              |    250 m      |   2   |     25 m
//     2   |    0.65      | FXAA     | 1024, 60 m, every 2nd, 1 tap     |    400 m      |   4   |     35 m
//     3   |    0.70      | FXAA     | 1536, 100 m, every 2nd, 4 taps   |    600 m      |   8   |     45 m
//     4   |    0.75      | FXAA     | 2048, 150 m, every 2nd, 4 taps   |   1000 m      |   8   |     50 m
//
// Levels 3 and 4 also blend two mip levels of each texture (trilinear); the others take the
// nearer one.
//
// Render scale is the 3D scene's resolution relative to the drawable (the 2D layer is
// always full resolution); under a software rasteriser the scene's cost goes with its
// pixels, so the scale is what keeps each level inside its frame-time budget. FXAA smooths
// edges at the scene's own size, before one plain scaled draw to the window; multisampling
// (still supported) costs the software rasteriser about as much again as the scene, so no
// level uses it: the top one stands apart by its shadows' reach and sharpness, its distance
// and its terrain detail. Draws smaller than a pixel or two of the scene are skipped. The draw distance caps the camera's far plane and pulls fog in so geometry fades into
// the sky instead of popping. Point and spot lights beyond the cap are dropped, furthest
// from the camera first; each draw then only loops over the lights whose range reaches its
// bounds. Shadows cover the given distance from the camera; "every 2nd" keeps the map for a
// second frame.
// The README's preset table has what each level costs under Mesa's software renderer.

namespace engine {

struct QualityPreset {
    float renderScale = 1.0f;    // 0.25..1, fraction of the drawable size per axis
    int shadowMapSize = 0;       // texels per side; 0 = no shadows
    float shadowDistance = 0.0f; // metres from the camera that shadows cover, >= 0
    float drawDistance = 400.0f; // metres, > 0
    int maxLocalLights = 4;      // point + spot lights per frame, 0..8
    int msaaSamples = 0;         // 0 (off), 2 or 4
    bool fxaa = false;           // edge smoothing as the scene goes to the window
    int shadowInterval = 1;      // frames one shadow map serves, >= 1
    float minFeaturePixels = 0.0f; // draws whose bounds span fewer scene pixels are skipped, >= 0
    float terrainDetailDistance = 45.0f; // metres from a terrain chunk within which it has full detail, > 0
    bool softShadows = false;    // four filtered shadow taps a pixel instead of one
    bool trilinear = false;      // textures blend two mip levels instead of taking the nearer
};

inline constexpr int MinQualityLevel = 0;
inline constexpr int MaxQualityLevel = 4;
inline constexpr int MaxLocalLights = 8;  // shader array size

// Out-of-range levels are clamped to 0..4.
QualityPreset QualityPresetFor(int level);

}  // namespace engine
