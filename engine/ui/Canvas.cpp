/*
 * Registers a canvas with its scene's UiSystem while active and works out its pixels per canvas
 * unit. A scene without a UiSystem is skipped quietly. ScaleFor reads only the fields and the
 * given screen size, so changed settings count from the next call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Reflect(FieldVisitor& f) {
    f.Field("scaleMode", scaleMode);
    f.Field("referenceResolution", referenceResolution, {.unit = "pixels", .min = 1});
    f.Field("matchWidthOrHeight", matchWidthOrHeight, {.unit = "0 width .. 1 height", .min = 0, .max = 1});
    f.Field("scaleFactor", scaleFactor, {.unit = "pixels per canvas unit", .min = 0.01});
    f.Field("sortOrder", sortOrder);
}

float Canvas::ScaleFor(glm::vec2 screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-3f);
    // The logarithms below need positive ratios, so an empty screen or reference falls back to 1.
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    // Blending in log space keeps the result symmetric: a screen twice as wide and half as tall
    // scales by 1 at match 0.5.
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A 1920 x 720 screen against 1280 x 720 has ratios 1.5 and 1; match 0.5 gives sqrt(1.5),
    // about 1.22.
    return std::exp2(w + (h - w) * t);
}

void Canvas::OnActivated() {
    if (auto* ui = GetScene().GetSystem<UiSystem>()) ui->AddCanvas(*this);
}
void Canvas::OnDeactivated() {
    if (auto* ui = GetScene().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}
void Canvas::OnDestroyed() {
    if (auto* ui = GetScene().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
