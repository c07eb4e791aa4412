#pragma once
// Graphics quality presets 0..4 (VeryLow, Low, Medium, High, UltraHd). Each level changes
// real cost, not just a label:
//
//   level | render scale | shadow map         | draw distance | point/spot lights | MSAA
//   ------+--------------+--------------------+---------------+-------------------+------
//     0   |    0.50      |    off             |    150 m      |        0          | off
//     1   |    0.75      |    off             |    250 m      |        2          | off
//     2   |    1.00      | 1024 x 1024, 60 m  |    400 m      |        4          | off
//     3   |    1.00      | 1024 x 1024, 60 m  |    600 m      |        8          | 2x
//     4   |    1.00      | 2048 x 2048, 90 m  |   1000 m      |        8          | 4x
//
// Render scale is the 3D scene's resolution relative to the drawable (the 2D layer is
// always full resolution). The draw distance caps the camera's far plane and pulls fog in
// so geometry fades into the sky instead of popping. Point and spot lights beyond the cap
// are dropped, furthest from the camera first; each draw then only loops over the lights
// whose range reaches its bounds. Shadows cover the given distance from the camera.
//
// Measured with render_demo at 1280x720 under Mesa's software rasteriser (llvmpipe, 15
// threads): about 100, 70, 45, 25 and 21 fps for levels 0..4; multisampling is what makes
// 3 and 4 expensive there, far less so on a GPU.

namespace engine {

struct QualityPreset {
    float renderScale = 1.0f;    // 0.25..1, fraction of the drawable size per axis
    int shadowMapSize = 0;       // texels per side; 0 = no shadows
    float shadowDistance = 0.0f; // metres from the camera that shadows cover, >= 0
    float drawDistance = 400.0f; // metres, > 0
    int maxLocalLights = 4;      // point + spot lights per frame, 0..8
    int msaaSamples = 0;         // 0 (off), 2 or 4
};

inline constexpr int MinQualityLevel = 0;
inline constexpr int MaxQualityLevel = 4;
inline constexpr int MaxLocalLights = 8;  // shader array size

// Out-of-range levels are clamped to 0..4.
QualityPreset QualityPresetFor(int level);

}  // namespace engine
