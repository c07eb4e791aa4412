#pragma once
// Graphics quality presets 0..4 (VeryLow, Low, Medium, High, UltraHd). Each level changes
// real cost, not just a label:
//
//   level | render scale | edges    | shadow map               | draw distance | lamps
//   ------+--------------+----------+--------------------------+---------------+------
//     0   |    0.50      | as drawn | off                      |    150 m      |   0
//     1   |    0.60      | FXAA     | off                      |    250 m      |   2
//     2   |    0.70      | FXAA     | 1024, 60 m, every 2nd    |    400 m      |   4
//     3   |    0.80      | FXAA     | 1536, 100 m              |    600 m      |   8
//     4   |    0.80      | MSAA 2x  | 2048, 150 m              |   1000 m      |   8
//
// Render scale is the 3D scene's resolution relative to the drawable (the 2D layer is
// always full resolution); under a software rasteriser the scene's cost goes with its
// pixels, so the scale is what keeps each level inside its frame-time budget. FXAA smooths
// edges at the scene's own size, before one plain scaled blit to the window; multisampling
// costs the software rasteriser about as much again as the scene, so only the top level has
// it. The draw distance caps the camera's far plane and pulls fog in so geometry fades into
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
};

inline constexpr int MinQualityLevel = 0;
inline constexpr int MaxQualityLevel = 4;
inline constexpr int MaxLocalLights = 8;  // shader array size

// Out-of-range levels are clamped to 0..4.
QualityPreset QualityPresetFor(int level);

}  // namespace engine
