/*
 * Derives world poses by walking the parent chain on each call; nothing is cached, so the cost
 * grows with depth. World setters convert the value into the parent's frame and end in the local
 * setters, which normalise rotations and bump the version. The free functions hold the shared
 * angle convention, and the Euler setters and turns here go through them.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

glm::quat EulerDegrees(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    // Z first, then X, then Y, each about the fixed world axes.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 ToEulerDegrees(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    // Inverse of EulerDegrees: R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; with R = Ry Rx Rz, element (row 1, col 2) = -sin(x).
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin would return NaN.
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.8 degrees of straight up or down, y and z turn about the same line, so z
        // is set to 0 and y takes the combined turn: (90, 30, 10) comes back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // atan2 and asin give negative angles too; -30 is reported as 330.
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0.0f) deg[i] += 360.0f;
    return deg;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // A zero up also lands here. The helper axis is picked by f.z so that it is never nearly
    // parallel to f.
    if (glm::length(r) < 1e-6f)  // looking straight along up: any right will do
        r = glm::cross(std::fabs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0), f);
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u needs no normalising. It replaces the given up,
    // which may lean; quat_cast needs three perpendicular unit columns.
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

glm::vec3 Transform::LocalEulerAngles() const { return ToEulerDegrees(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(EulerDegrees(d)); }

static const Transform* ParentTransform(const Component& c) {
    const SceneObject* p = c.Object().Parent();
    return p ? &p->GetTransform() : nullptr;
}

// Applied to a point, this scales first, then rotates, then moves.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

glm::mat4 Transform::LocalToWorld() const {
    const Transform* p = ParentTransform(*this);
    return p ? p->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

// Needs a nonzero scale on each axis all the way up the chain, or there is no inverse.
glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const {
    const Transform* p = ParentTransform(*this);
    return p ? p->TransformPoint(_localPosition) : _localPosition;
}

glm::quat Transform::Rotation() const {
    const Transform* p = ParentTransform(*this);
    // Parent on the left, as in LocalToWorld. Normalising stops rounding errors from building up
    // along deep chains.
    return p ? glm::normalize(p->Rotation() * _localRotation) : _localRotation;
}

glm::vec3 Transform::LossyScale() const {
    const Transform* p = ParentTransform(*this);
    // A plain product per axis that ignores rotation: under a parent scaled (2, 1, 1), a child
    // turned 90 degrees about Z still reports (2, 1, 1), though its own Y is the stretched axis.
    return p ? p->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = ParentTransform(*this);
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = ParentTransform(*this);
    // World is parent times local, so the parent's inverse must go on the left.
    SetLocalRotation(p ? glm::inverse(p->Rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const glm::vec3& pos, const glm::quat& q) {
    SetPosition(pos);
    SetRotation(q);
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}
// Rotation only: position and scale have no effect, so lengths are kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat r = EulerDegrees(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) SetLocalRotation(_localRotation * r);
    else SetRotation(r * Rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    // A zero axis cannot be normalised, so the call leaves the rotation alone.
    if (glm::length(axis) < 1e-9f) return;
    const glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) SetLocalRotation(_localRotation * r);
    else SetRotation(r * Rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 d = target - Position();
    // At the target there is no direction; returning keeps the current rotation, where
    // LookRotation would give identity.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(LookRotation(d, worldUp));
}

uint64_t Transform::Version() const {
    const Transform* p = ParentTransform(*this);
    // Counters only grow, so under unchanged parents a change at any level raises the sum: 3 here
    // and 5 above give 8, and moving the parent once gives 9.
    return p ? _version + p->Version() : _version;
}

}  // namespace engine
