#pragma once
// View and projection for one frame, plus the world-to-screen projection the UI uses to pin
// labels on world objects. Screen space everywhere in the renderer is pixels with the
// origin at the bottom-left and y up, the same as the pointer positions from input.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Viewport {
    float x = 0.0f;       // pixels from the left
    float y = 0.0f;       // pixels from the bottom
    float width = 1.0f;   // pixels, > 0
    float height = 1.0f;  // pixels, > 0
};

struct ScreenPoint {
    glm::vec2 position{0.0f};  // pixels, bottom-left origin
    float depth = 0.0f;        // metres along the view direction; <= 0 is behind the camera
    bool inFront = false;      // false: behind (or on) the camera plane, position is meaningless
};

struct Camera {
    glm::mat4 view{1.0f};      // world -> view (right-handed, looking down -Z)
    float fovYDegrees = 60.0f; // vertical field of view, 1..179
    float nearPlane = 0.1f;    // metres, > 0
    float farPlane = 1000.0f;  // metres, > nearPlane
    float aspect = 16.0f / 9.0f;  // width / height, > 0

    static Camera LookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

    glm::mat4 Projection() const;
    glm::mat4 ViewProjection() const { return Projection() * view; }
    glm::vec3 Position() const;
    glm::vec3 Forward() const;  // unit, world space

    ScreenPoint WorldToScreen(const glm::vec3& world, const Viewport& viewport) const;
};

}  // namespace engine
