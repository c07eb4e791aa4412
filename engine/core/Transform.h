#pragma once
// Position, rotation and scale of a scene object, local to its parent. World values are
// derived through the parent chain.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class Space { Self, World };

class Transform final : public Component {
public:
    std::string_view TypeName() const override { return "Transform"; }

    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p) { _localPosition = p; Touch(); }
    void SetLocalRotation(const glm::quat& q) { _localRotation = glm::normalize(q); Touch(); }
    void SetLocalScale(const glm::vec3& s) { _localScale = s; Touch(); }
    // As given, bit for bit (no renormalising): for copying another transform's local pose.
    void SetLocalPoseExactly(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
        _localPosition = p;
        _localRotation = q;
        _localScale = s;
        Touch();
    }
    glm::vec3 LocalEulerAngles() const;            // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    // Local axes in world space: forward is +Z, up +Y, right +X.
    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    // Turns by Euler angles (degrees, applied Z, X, Y) in local or world axes.
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    // Points forward at `target`, keeping `worldUp` as up as far as possible.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Bumped on every change here or above; lets caches (physics bodies) notice teleports.
    uint64_t Version() const;

private:
    void Touch() { ++_version; }
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1, 0, 0, 0};
    glm::vec3 _localScale{1.0f};
    uint64_t _version = 0;
};

// Rotation helpers with the game's conventions: Euler angles in degrees, applied Z, X, Y.
glm::quat EulerDegrees(const glm::vec3& degrees);
glm::vec3 ToEulerDegrees(const glm::quat& q);
// Rotation looking along `forward` (+Z) with `up` as up; identity for a zero direction.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

}  // namespace engine
