/*
 * Hands the camera's three lens values by name to a field visitor, with their units and limits.
 */
#include "engine/graphics/SceneCamera.h"

#include "engine/scene/Reflect.h"

namespace engine {

void SceneCamera::Reflect(FieldVisitor& f) {
    f.Field("fieldOfView", fieldOfView, {.unit = "degrees", .min = 1, .max = 179});
    f.Field("nearPlane", nearPlane, {.unit = "m", .min = 0.001});
    f.Field("farPlane", farPlane, {.unit = "m", .min = 0.01});
}

}  // namespace engine
