/*
 * Maps a quality level to its row in a constant table, returned by value so callers can adjust
 * their copy.
 */
#include "engine/render/Quality.h"

#include <algorithm>
#include <array>

namespace engine {

QualityPreset QualityPresetFor(int level) {
    // Rows follow QualityPreset's field order; shorter rows leave softShadows and trilinear false.
    static constexpr std::array<QualityPreset, 5> Presets = {{
        {0.50f, 0, 0.0f, 150.0f, 0, 0, false, 1, 2.0f, 15.0f},
        {0.60f, 0, 0.0f, 250.0f, 2, 0, true, 1, 2.0f, 25.0f},
        {0.65f, 1024, 60.0f, 400.0f, 4, 0, true, 2, 1.5f, 35.0f},
        {0.70f, 1536, 100.0f, 600.0f, 8, 0, true, 2, 1.0f, 45.0f, true, true},
        {0.75f, 2048, 150.0f, 1000.0f, 8, 0, true, 2, 1.0f, 50.0f, true, true},
    }};
    // Clamping precedes the cast, which would turn -1 into a huge index.
    return Presets[static_cast<std::size_t>(std::clamp(level, MinQualityLevel, MaxQualityLevel))];
}

}  // namespace engine
