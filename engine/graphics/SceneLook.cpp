#include "engine/graphics/SceneLook.h"

#include <algorithm>

#include "engine/scene/Reflect.h"

namespace engine {

void SceneLook::Reflect(FieldVisitor& f) {
    f.Field("skyZenith", skyZenith);
    f.Field("skyHorizon", skyHorizon);
    f.Field("fogColor", fogColor);
    f.Field("fogStart", fogStart, {.unit = "m", .min = 0});
    f.Field("fogEnd", fogEnd, {.unit = "m", .min = 0.01});
    f.Field("ambient", ambient);
}

void SceneLook::Apply(FrameSettings& s) const {
    s.drawSky = true;
    s.skyZenith = skyZenith;
    s.skyHorizon = skyHorizon;
    s.clearColour = skyHorizon;
    s.fogColour = fogColor;
    // A scene that sets the end before the start still gets a usable (thin) fog band.
    s.fogStart = std::max(fogStart, 0.0f);
    s.fogEnd = std::max(fogEnd, s.fogStart + 0.01f);
    s.ambient = ambient;
}

}  // namespace engine
