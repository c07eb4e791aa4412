/*
 * Builds right-handed view and projection matrices and maps world points to viewport pixels. Only
 * the view matrix is stored for the pose, so position and direction are derived from it on each
 * call.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace engine {

Camera Camera::LookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
    Camera c;
    c.view = glm::lookAt(eye, target, up);
    return c;
}

glm::mat4 Camera::Projection() const {
    return glm::perspective(glm::radians(fovYDegrees), aspect, nearPlane, farPlane);
}

// The inverse view maps the view-space origin to the eye, which is its translation column.
glm::vec3 Camera::Position() const { return glm::vec3(glm::inverse(view)[3]); }

glm::vec3 Camera::Forward() const {
    // Row 2 of the rotation part is the view's +Z axis in world space; forward is its negation.
    return -glm::normalize(glm::vec3(view[0][2], view[1][2], view[2][2]));
}

ScreenPoint Camera::WorldToScreen(const glm::vec3& world, const Viewport& viewport) const {
    ScreenPoint out;
    const glm::vec4 viewPos = view * glm::vec4(world, 1.0f);
    out.depth = -viewPos.z;
    const glm::vec4 clip = Projection() * viewPos;
    out.inFront = clip.w > 0.0f;
    if (!out.inFront) return out;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 to the viewport: ndc.x 0.5 in a 1920-pixel-wide viewport at x 0 gives 1440.
    out.position = {viewport.x + (ndc.x * 0.5f + 0.5f) * viewport.width,
                    viewport.y + (ndc.y * 0.5f + 0.5f) * viewport.height};
    return out;
}

}  // namespace engine
