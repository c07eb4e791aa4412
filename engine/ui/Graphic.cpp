/*
 * Shared parts of drawn elements: a fresh RectTransform lookup on each call, and the common
 * fields, without the run-time tint.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return Object().GetComponent<RectTransform>(); }

void Graphic::ReflectGraphic(FieldVisitor& f) {
    f.Field("color", color, {.unit = "RGBA 0..1", .min = 0, .max = 1});
    f.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
