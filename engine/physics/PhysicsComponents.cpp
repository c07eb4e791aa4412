/*
 * Ties scene components to a simulated physics world: rigid bodies, colliders and wheels build
 * their counterparts there on activation and remove them on deactivation or destruction. A
 * collider or wheel asks its parent body to build itself first, so the order in which components
 * activate does not matter. PhysicsSystem owns the world and a table that turns the 64-bit owner
 * values carried by bodies and colliders back into component pointers. A fixed step sends moved
 * transforms in, advances the world, copies poses back and then delivers contact events to
 * behaviours.
 */
#include "engine/physics/PhysicsComponents.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflect.h"

namespace engine {

namespace {

// Can yield null, so the callers below test the result before touching the world.
PhysicsSystem* SystemOf(const Component& c) { return c.GetScene().GetSystem<PhysicsSystem>(); }

// Pose of `o` in the frame of `body` (position, rotation), ignoring scale.
void RelativePose(const SceneObject& o, const SceneObject& body, glm::vec3& position, glm::quat& rotation) {
    const Transform& bt = body.GetTransform();
    const Transform& ot = o.GetTransform();
    const glm::quat inv = glm::inverse(bt.Rotation());
    // The offset is turned by the body's inverse rotation to land on the body's own axes. With the
    // body at (10,0,0) turned 90 degrees about +Y and the object at (12,0,0), the offset (2,0,0)
    // becomes (0,0,2).
    position = inv * (ot.Position() - bt.Position());
    // Normalized because the product of two quaternions drifts from unit length through rounding.
    rotation = glm::normalize(inv * ot.Rotation());
}

void ReflectCurve(FieldVisitor& f, const char* name, FrictionCurve& c) {
    f.Group(name, [&c](FieldVisitor& g) {
        // The minimum keeps both slip values above zero, while the curve's values and stiffness
        // may be zero.
        g.Field("extremumSlip", c.extremumSlip, {.min = 0.0001});
        g.Field("extremumValue", c.extremumValue, {.min = 0});
        g.Field("asymptoteSlip", c.asymptoteSlip, {.min = 0.0001});
        g.Field("asymptoteValue", c.asymptoteValue, {.min = 0});
        g.Field("stiffness", c.stiffness, {.min = 0});
    }, {});
}

}  // namespace

// ---------------------------------------------------------------- RigidBody

RigidBody::~RigidBody() { Release(); }

// Exposes the fields without touching a body that already exists; most of them reach the world
// when Ensure copies them into a new body's description.
void RigidBody::Reflect(FieldVisitor& f) {
    f.Field("mass", mass, {.unit = "kg", .min = 0.001});
    f.Field("drag", drag, {.unit = "1/s", .min = 0});
    f.Field("angularDrag", angularDrag, {.unit = "1/s", .min = 0});
    f.Field("airDrag", airDrag, {.unit = "N per (m/s)^2", .min = 0});
    f.Field("useGravity", useGravity);
    f.Field("isKinematic", isKinematic);
    f.Field("freezeRotation", freezeRotation);
}

PhysicsSystem* RigidBody::System() const { return SystemOf(*this); }

// Creates the world body on first need and returns the existing id after that, so it may be called
// repeatedly. Colliders and wheels call it from their own activation, which can come before this
// component's OnActivated. Without a system, a live scene or an active object it creates nothing
// and hands back _id as it stands.
BodyId RigidBody::Ensure() {
    PhysicsSystem* sys = System();
    if (!sys || !GetScene().IsLive() || !Object().ActiveInHierarchy()) return _id;
    if (sys->World().IsValid(_id)) return _id;
    RigidBodyDesc d;
    d.type = isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    d.position = GetTransform().Position();
    d.rotation = GetTransform().Rotation();
    d.mass = mass;
    d.linearDrag = drag;
    d.angularDrag = angularDrag;
    d.quadraticDrag = airDrag;
    d.useGravity = useGravity;
    d.freeze.rotationX = d.freeze.rotationY = d.freeze.rotationZ = freezeRotation;
    // The flag travels with the vector so the world can tell a chosen centre, even one at the
    // origin, from one that was not set.
    d.hasCenterOfMass = _hasCenterOfMass;
    d.centerOfMass = _centerOfMass;
    // The description carries the owner value, so the slot has to be claimed before the body
    // exists and given back below if creation fails.
    d.owner = sys->Register(*this);
    auto made = sys->World().CreateBody(d);
    if (!made) {
        sys->Unregister(d.owner);
        if (GetApp().log) *GetApp().log << Object().Path() << ": RigidBody: " << made.error << "\n";
        return {};
    }
    _id = made.id;
    // Records the version the body was built from, so the next PushPoseIfMoved does not take the
    // starting pose for a move.
    _seenVersion = GetTransform().Version();
    sys->Track(*this);
    return _id;
}

namespace {

// Every component of `object` and its descendants, inactive ones too, depth-first.
template <class F>
void ForEachBelow(SceneObject& object, F&& f) {
    // Walks the live containers directly, so the callback must not add or remove components or
    // children.
    for (const auto& c : object.Components()) f(*c);
    for (SceneObject* child : object.Children()) ForEachBelow(*child, f);
}

}  // namespace

// Takes the body and what hangs on it out of the world. Clearing _id at the end makes a repeat
// call a no-op, which matters because deactivation, destruction and the destructor can all arrive
// here for the same body.
void RigidBody::Release() {
    if (!_id.Valid()) return;
    if (PhysicsSystem* sys = System()) {
        // Read while the body still exists, since the value is looked up by id and is needed after
        // DestroyBody to free the slot.
        const uint64_t owner = sys->World().BodyOwner(_id);
        sys->Untrack(*this);
        // Colliders and wheels on this body go with it; they make themselves again later.
        // Walked in place rather than gathered into a list: a body's end allocates nothing.
        ForEachBelow(Object(), [this](Component& c) {
            // A collider below this object may belong to a nested RigidBody; the AttachedBody test
            // leaves those alone. Releasing the others also clears their pointer to this
            // component.
            if (auto* collider = dynamic_cast<Collider*>(&c)) {
                if (collider->AttachedBody() == this) collider->Release();
            } else if (auto* wheel = dynamic_cast<WheelCollider*>(&c)) {
                wheel->Release();
            }
        });
        sys->World().DestroyBody(_id);
        sys->Unregister(owner);
    }
    _id = {};
}

void RigidBody::OnActivated() { Ensure(); }
void RigidBody::OnDeactivated() { Release(); }
void RigidBody::OnDestroyed() { Release(); }

// Prefers the world's figure while a body exists and falls back to the field otherwise.
float RigidBody::Mass() const {
    const PhysicsSystem* sys = System();
    return sys && sys->World().IsValid(_id) ? sys->World().Mass(_id) : mass;
}

void RigidBody::SetMass(float kg) {
    // Holds the same floor as the reflected field: SetMass(0) stores 0.001 kg. The field is
    // written even without a body, so Ensure picks it up later.
    mass = std::max(kg, 0.001f);
    if (PhysicsSystem* sys = System(); sys && sys->World().IsValid(_id)) sys->World().SetMass(_id, mass);
}

glm::vec3 RigidBody::CenterOfMass() const {
    const PhysicsSystem* sys = System();
    return sys && sys->World().IsValid(_id) ? sys->World().CenterOfMass(_id) : _centerOfMass;
}

void RigidBody::SetCenterOfMass(const glm::vec3& local) {
    // Remembered so that a body rebuilt after deactivation gets the same centre again.
    _hasCenterOfMass = true;
    _centerOfMass = local;
    if (PhysicsSystem* sys = System(); sys && sys->World().IsValid(_id)) sys->World().SetCenterOfMass(_id, local);
}

glm::vec3 RigidBody::WorldCenterOfMass() const {
    const PhysicsSystem* sys = System();
    if (sys && sys->World().IsValid(_id)) return sys->World().WorldCenterOfMass(_id);
    // Without a body, the stored local centre is carried through the object's transform instead.
    return GetTransform().TransformPoint(_centerOfMass);
}

glm::vec3 RigidBody::Velocity() const {
    const PhysicsSystem* sys = System();
    return sys && sys->World().IsValid(_id) ? sys->World().LinearVelocity(_id) : glm::vec3(0.0f);
}

// Velocity has no field behind it: a call made while there is no body is dropped, not kept for the
// next one. The same goes for angular velocity, forces and torques.
void RigidBody::SetVelocity(const glm::vec3& v, bool wake) {
    if (PhysicsSystem* sys = System(); sys && sys->World().IsValid(_id)) sys->World().SetLinearVelocity(_id, v, wake);
}

bool RigidBody::IsSleeping() const {
    const PhysicsSystem* sys = System();
    return sys && sys->World().IsSleeping(_id);
}

void RigidBody::Sleep() {
    if (PhysicsSystem* sys = System(); sys && sys->World().IsValid(_id)) sys->World().Sleep(_id);
}

glm::vec3 RigidBody::AngularVelocity() const {
    const PhysicsSystem* sys = System();
    return sys && sys->World().IsValid(_id) ? sys->World().AngularVelocity(_id) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    if (PhysicsSystem* sys = System(); sys && sys->World().IsValid(_id)) sys->World().SetAngularVelocity(_id, w);
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (PhysicsSystem* sys = System(); sys && sys->World().IsValid(_id)) sys->World().AddForce(_id, force, mode);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (PhysicsSystem* sys = System(); sys && sys->World().IsValid(_id)) sys->World().AddTorque(_id, torque, mode);
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (PhysicsSystem* sys = System(); sys && sys->World().IsValid(_id))
        sys->World().AddForceAtPosition(_id, force, worldPoint, mode);
}

void RigidBody::SetDrag(float perSecond) {
    drag = std::max(perSecond, 0.0f);
    if (PhysicsSystem* sys = System(); sys && sys->World().IsValid(_id)) sys->World().SetLinearDrag(_id, drag);
}

// Moves the transform and the body together. The version is read last, after the transform write,
// so the next PushPoseIfMoved does not send this same pose again as an outside move.
void RigidBody::Teleport(const glm::vec3& position, const glm::quat& rotation) {
    GetTransform().SetPositionAndRotation(position, rotation);
    if (PhysicsSystem* sys = System(); sys && sys->World().IsValid(_id)) sys->World().SetPose(_id, position, rotation);
    _seenVersion = GetTransform().Version();
}

// Sends transform changes into the world before a step. A kinematic body is driven by its
// transform and gets its target on every call, moved or not. A dynamic body is touched only when
// something else wrote the transform: with version 7 seen, a current 7 sends nothing and an 8 sets
// the pose.
void RigidBody::PushPoseIfMoved() {
    PhysicsSystem* sys = System();
    if (!sys || !sys->World().IsValid(_id)) return;
    const uint64_t version = GetTransform().Version();
    if (isKinematic) {
        sys->World().MoveKinematic(_id, GetTransform().Position(), GetTransform().Rotation());
    } else if (version != _seenVersion) {
        sys->World().SetPose(_id, GetTransform().Position(), GetTransform().Rotation());
    }
    _seenVersion = version;
}

void RigidBody::PullPose() {
    PhysicsSystem* sys = System();
    // For a kinematic body the transform is the source of the pose, so nothing is copied back.
    if (!sys || !sys->World().IsValid(_id) || isKinematic) return;
    const glm::vec3 position = sys->World().Position(_id);
    const glm::quat rotation = sys->World().Rotation(_id);
    Transform& t = GetTransform();
    // Exact comparison is intended: a resting body whose pose has not changed at all leaves its
    // transform unwritten. The version test still lets the simulated pose through when the
    // transform was changed after the push.
    if (position == _pulledPosition && rotation == _pulledRotation && t.Version() == _seenVersion) return;
    t.SetPositionAndRotation(position, rotation);
    _pulledPosition = position;
    _pulledRotation = rotation;
    // Taken after the write, so the pose pulled here is not pushed back as an outside change on
    // the next step.
    _seenVersion = t.Version();
}

// ---------------------------------------------------------------- Colliders

Collider::~Collider() { Release(); }

void Collider::Reflect(FieldVisitor& f) {
    f.Field("isTrigger", isTrigger);
    f.Field("center", center, {.unit = "m"});
    f.Field("friction", friction, {.min = 0});
    f.Field("bounciness", bounciness, {.min = 0, .max = 1});
    f.Field("layer", layer, {.min = 0, .max = 31});
}

PhysicsSystem* Collider::System() const { return SystemOf(*this); }

// Builds the world collider, attached to a parent RigidBody when an active one yields a body, and
// otherwise free-standing at the object's world pose. Does nothing if a collider already exists.
void Collider::OnActivated() {
    PhysicsSystem* sys = System();
    if (!sys || sys->World().IsValid(_id)) return;
    _body = Object().GetComponentInParent<RigidBody>();
    BodyId bodyId;
    if (_body) {
        // An inactive body has nothing in the world to attach to, so the collider is treated as
        // having no body.
        if (!_body->Object().ActiveInHierarchy()) _body = nullptr;
        else bodyId = _body->Ensure();
    }
    ColliderDesc d;
    const glm::vec3 scale = GetTransform().LossyScale();
    // A mirrored object has negative scale, which would give negative sizes, so the shape gets the
    // absolute value. The offset below keeps the sign: scale (-2,1,1) with center (0.5,0,0)
    // doubles the shape's x size and shifts it by -1.
    d.shape = Shape(glm::abs(scale));
    if (_body && bodyId.Valid()) {
        glm::vec3 p;
        glm::quat q;
        RelativePose(Object(), _body->Object(), p, q);
        // RelativePose leaves scale out, so center is scaled here before being turned into the
        // body's frame.
        d.position = p + q * (center * scale);
        d.rotation = q;
    } else {
        // Also reached when Ensure gave no valid body; dropping the pointer keeps AttachedBody in
        // agreement with the world.
        _body = nullptr;
        d.position = GetTransform().TransformPoint(center);
        d.rotation = GetTransform().Rotation();
    }
    d.isTrigger = isTrigger;
    d.layer = static_cast<uint32_t>(layer);
    d.friction = friction;
    d.restitution = bounciness;
    // Claimed before creation because the description carries it, and handed back if the world
    // refuses the shape.
    d.owner = sys->Register(*this);
    auto made = sys->World().CreateCollider(bodyId, d);
    if (!made) {
        sys->Unregister(d.owner);
        if (GetApp().log) *GetApp().log << Object().Path() << ": " << TypeName() << ": " << made.error << "\n";
        return;
    }
    _id = made.id;
}

// Removes the collider from the world and frees its owner slot, after which events and queries
// holding the old value no longer resolve to it. Clearing _body lets the next activation search
// for a parent afresh.
void Collider::Release() {
    if (!_id.Valid()) return;
    if (PhysicsSystem* sys = System()) {
        // Must come before DestroyCollider, as the owner is looked up through the collider's id.
        const uint64_t owner = sys->World().ColliderOwner(_id);
        sys->World().DestroyCollider(_id);
        sys->Unregister(owner);
    }
    _id = {};
    _body = nullptr;
}

// Makes the collider again from its current fields, scale and parent body. The live and active
// checks are repeated here because OnActivated does not make them itself.
void Collider::Rebuild() {
    Release();
    if (GetScene().IsLive() && Object().ActiveInHierarchy()) OnActivated();
}

void Collider::OnDeactivated() { Release(); }
void Collider::OnDestroyed() { Release(); }

// Applied to the existing collider directly, so no rebuild is needed.
void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    if (PhysicsSystem* sys = System(); sys && sys->World().IsValid(_id)) sys->World().SetTrigger(_id, trigger);
}

void BoxCollider::Reflect(FieldVisitor& f) {
    Collider::Reflect(f);
    f.Field("size", size, {.unit = "m", .min = 0.0001});
}
// Size is a full edge length and the shape takes half of it: size 2 at scale 3 gives 3. The floor
// of 0.0005 per axis keeps a flattened box from reaching zero thickness.
ColliderShape BoxCollider::Shape(const glm::vec3& s) const { return BoxShape{glm::max(size * s * 0.5f, glm::vec3(0.0005f))}; }

void SphereCollider::Reflect(FieldVisitor& f) {
    Collider::Reflect(f);
    f.Field("radius", radius, {.unit = "m", .min = 0.0001});
}
ColliderShape SphereCollider::Shape(const glm::vec3& s) const {
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1,2,1) gives 1.
    return SphereShape{std::max(radius * std::max({s.x, s.y, s.z}), 0.0005f)};
}

void CapsuleCollider::Reflect(FieldVisitor& f) {
    Collider::Reflect(f);
    f.Field("radius", radius, {.unit = "m", .min = 0.0001});
    f.Field("height", height, {.unit = "m", .min = 0});
}
// Assumes the capsule stands along y: the wider of x and z scales the radius, and y scales the
// height. Height covers both caps, so it cannot fall below twice the radius. Radius 0.5 and height
// 2 at scale (3,1,1) give radius 1.5 and height 3, which is a plain sphere.
ColliderShape CapsuleCollider::Shape(const glm::vec3& s) const {
    const float r = std::max(radius * std::max(s.x, s.z), 0.0005f);
    return CapsuleShape{r, std::max(height * s.y, 2.0f * r)};
}

ColliderShape HeightfieldCollider::Shape(const glm::vec3&) const {
    // The heights come from the first component on the same object that implements
    // HeightfieldProvider; scale is not applied.
    for (const auto& c : Object().Components())
        if (auto* provider = dynamic_cast<HeightfieldProvider*>(c.get())) return provider->Heights();
    return HeightfieldShape{};  // refused by the world with a message naming the object
}

// ---------------------------------------------------------------- WheelCollider

WheelCollider::~WheelCollider() { Release(); }

void WheelCollider::Reflect(FieldVisitor& f) {
    f.Field("center", center, {.unit = "m"});
    f.Field("radius", radius, {.unit = "m", .min = 0.05, .max = 3});
    f.Field("mass", mass, {.unit = "kg", .min = 0.1, .max = 500});
    f.Field("suspensionDistance", suspensionDistance, {.unit = "m", .min = 0.01, .max = 2});
    f.Field("spring", spring, {.unit = "N/m", .min = 0, .max = 1e7});
    f.Field("damper", damper, {.unit = "N s/m", .min = 0, .max = 1e6});
    f.Field("targetPosition", targetPosition, {.min = 0, .max = 1});
    f.Field("forceAppPointDistance", forceAppPointDistance, {.unit = "m", .min = 0});
    f.Field("bumpStop", bumpStop, {.min = 1, .max = 1000});
    f.Field("antiRoll", antiRoll, {.unit = "N/m", .min = 0, .max = 1e7});
    ReflectCurve(f, "forwardFriction", forwardFriction);
    ReflectCurve(f, "sidewaysFriction", sidewaysFriction);
}

PhysicsSystem* WheelCollider::System() const { return SystemOf(*this); }

// Gathers the fields into the form the world takes, with the mount point worked out from the
// current poses of wheel and body. The centre is used in metres as written, without the object's
// scale.
WheelSettings WheelCollider::Settings() const {
    WheelSettings s;
    if (_body) {
        glm::vec3 p;
        glm::quat q;
        RelativePose(Object(), _body->Object(), p, q);
        s.mountPoint = p + q * center;
    }
    s.radius = radius;
    s.mass = mass;
    s.suspensionDistance = suspensionDistance;
    s.spring = spring;
    s.damper = damper;
    s.targetPosition = targetPosition;
    // Capped in proportion to the wheel: radius 0.3 with a distance of 1 gives 0.6.
    s.forceAppPointDistance = std::min(forceAppPointDistance, 2.0f * radius);
    s.bumpStop = bumpStop;
    s.antiRoll = antiRoll;
    s.forwardFriction = forwardFriction;
    s.sidewaysFriction = sidewaysFriction;
    return s;
}

// Unlike a collider, a wheel cannot stand alone, so a missing RigidBody is logged and no wheel is
// made. Wheels claim no slot in the owner table.
void WheelCollider::OnActivated() {
    PhysicsSystem* sys = System();
    if (!sys || sys->World().IsValid(_id)) return;
    _body = Object().GetComponentInParent<RigidBody>();
    if (!_body) {
        if (GetApp().log) *GetApp().log << Object().Path() << ": WheelCollider needs a RigidBody on it or a parent\n";
        return;
    }
    const BodyId body = _body->Ensure();
    auto made = sys->World().CreateWheel(body, Settings());
    if (!made) {
        if (GetApp().log) *GetApp().log << Object().Path() << ": WheelCollider: " << made.error << "\n";
        return;
    }
    _id = made.id;
    // A new wheel starts without the inputs set earlier. Release leaves those stored, so sending
    // them here carries torque and steering across a deactivation.
    Apply();
}

// Sends the three stored inputs together; without a wheel it does nothing and the values wait for
// the next activation.
void WheelCollider::Apply() {
    PhysicsSystem* sys = System();
    if (!sys || !sys->World().IsValid(_id)) return;
    sys->World().SetMotorTorque(_id, _motorTorque);
    sys->World().SetBrakeTorque(_id, _brakeTorque);
    sys->World().SetSteerAngle(_id, _steerAngle);
}

void WheelCollider::Release() {
    if (_id.Valid())
        if (PhysicsSystem* sys = System()) sys->World().DestroyWheel(_id);
    _id = {};
}

void WheelCollider::OnDeactivated() { Release(); }
void WheelCollider::OnDestroyed() { Release(); }

void WheelCollider::SetMotorTorque(float v) {
    _motorTorque = v;
    Apply();
}
void WheelCollider::SetBrakeTorque(float v) {
    // Braking has no direction, so negative input becomes zero, while motor torque and steering
    // keep their sign.
    _brakeTorque = std::max(v, 0.0f);
    Apply();
}
void WheelCollider::SetSteerAngle(float v) {
    _steerAngle = v;
    Apply();
}

WheelState WheelCollider::State() const {
    const PhysicsSystem* sys = System();
    if (sys && sys->World().IsValid(_id)) return sys->World().GetWheelState(_id);
    // Without a wheel in the world, callers get the rest pose at the object with the remaining
    // fields at their defaults.
    WheelState s;
    s.position = GetTransform().TransformPoint(center);
    s.rotation = GetTransform().Rotation();
    return s;
}

float WheelCollider::Rpm() const { return State().rpm; }
bool WheelCollider::IsGrounded() const { return State().isGrounded; }

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
    const WheelState s = State();
    position = s.position;
    rotation = s.rotation;
}

// Stores the curve, then resends the complete settings, which also recomputes the mount point from
// the poses at that moment.
void WheelCollider::SetForwardFriction(const FrictionCurve& curve) {
    forwardFriction = curve;
    if (PhysicsSystem* sys = System(); sys && sys->World().IsValid(_id)) sys->World().SetWheelSettings(_id, Settings());
}

void WheelCollider::SetSidewaysFriction(const FrictionCurve& curve) {
    sidewaysFriction = curve;
    if (PhysicsSystem* sys = System(); sys && sys->World().IsValid(_id)) sys->World().SetWheelSettings(_id, Settings());
}

// ---------------------------------------------------------------- PhysicsSystem

SceneObject& Collision::Other() const { return rigidbody ? rigidbody->Object() : collider->Object(); }

PhysicsSystem::PhysicsSystem(Scene& scene) : _scene(scene), _world(std::make_unique<PhysicsWorld>()) {}

PhysicsSystem::~PhysicsSystem() = default;

uint64_t PhysicsSystem::Register(Collider& c) { return Claim(&c, nullptr); }
uint64_t PhysicsSystem::Register(RigidBody& b) { return Claim(nullptr, &b); }

// An owner value is a slot index with the slot's generation above it, so a value kept past
// its component's end is refused instead of followed.
uint64_t PhysicsSystem::Claim(Collider* collider, RigidBody* body) {
    // One of the two pointers is null, which is how ColliderOf and BodyOf tell the kinds apart.
    const uint32_t index = _owners.Add(Slot{collider, body});
    // Index 5 with generation 2 becomes 0x200000005; SlotOf splits it again.
    return (static_cast<uint64_t>(_owners.Generation(index)) << 32) | index;
}

void PhysicsSystem::Unregister(uint64_t owner) {
    // Remove goes by index alone, so a stale value has to be stopped here or it would free the
    // slot's newer occupant.
    if (!SlotOf(owner)) return;
    const auto index = static_cast<uint32_t>(owner & 0xffffffffu);
    _owners.Remove(index);
}

const PhysicsSystem::Slot* PhysicsSystem::SlotOf(uint64_t owner) const {
    const auto index = static_cast<uint32_t>(owner & 0xffffffffu);
    const auto generation = static_cast<uint32_t>(owner >> 32);
    return _owners.Get(index, generation);
}

// Null for a stale value and also for one that belongs to a body.
Collider* PhysicsSystem::ColliderOf(uint64_t owner) const {
    const Slot* slot = SlotOf(owner);
    return slot ? slot->collider : nullptr;
}

RigidBody* PhysicsSystem::BodyOf(uint64_t owner) const {
    const Slot* slot = SlotOf(owner);
    return slot ? slot->body : nullptr;
}

void PhysicsSystem::Track(RigidBody& b) {
    // Keeps a body from being listed twice, which would push and pull it twice per step.
    if (std::find(_bodies.begin(), _bodies.end(), &b) == _bodies.end()) _bodies.push_back(&b);
}

void PhysicsSystem::Untrack(RigidBody& b) { std::erase(_bodies, &b); }

// The order matters: outside moves must reach the world before it advances, and poses must be back
// in the transforms before behaviours hear of contacts. Delivery comes after both loops because a
// handler may disable a body, and Untrack would then change _bodies during iteration.
void PhysicsSystem::FixedStep(float dt) {
    for (RigidBody* b : _bodies) b->PushPoseIfMoved();
    _world->Step(dt);
    for (RigidBody* b : _bodies) b->PullPose();
    Deliver();
}

void PhysicsSystem::Deliver() {
    // Behaviours may destroy or disable things while they handle a notice; everything is
    // looked up again through the owner table for each event.
    auto sendTo = [this](SceneObject& object, auto&& call) {
        _behaviourScratch.clear();
        object.GetComponents(_behaviourScratch);
        // The state is tested just before each call, so a behaviour disabled by an earlier handler
        // on the same object is passed over.
        for (Behaviour* b : _behaviourScratch)
            if (b->IsCreated() && b->IsActiveAndEnabled()) call(*b);
    };
    // A contact is reported on the collider's own object and on its body's object. When they are
    // the same object the second is null, so its behaviours are not told twice.
    auto sides = [](Collider& c) {
        SceneObject* own = &c.Object();
        SceneObject* body = c.AttachedBody() ? &c.AttachedBody()->Object() : nullptr;
        return std::pair<SceneObject*, SceneObject*>(own, body == own ? nullptr : body);
    };
    for (const PhysicsEvent& e : _world->Events()) {
        Collider* a = ColliderOf(e.ownerA);
        Collider* b = ColliderOf(e.ownerB);
        // A collider released since the event was recorded no longer resolves, and the event is
        // then dropped for both sides.
        if (!a || !b) continue;
        const ObjectId aId = a->Object().Id();
        const ObjectId bId = b->Object().Id();
        // Both tests are needed: disabling an object releases its collider while the object itself
        // lives on.
        auto alive = [&] { return _scene.IsAlive(aId) && _scene.IsAlive(bId) && ColliderOf(e.ownerA) && ColliderOf(e.ownerB); };
        switch (e.kind) {
            case PhysicsEventKind::TriggerEnter:
            case PhysicsEventKind::TriggerExit: {
                const bool enter = e.kind == PhysicsEventKind::TriggerEnter;
                // Both colliders take the first place in turn, so each side is told about the
                // other, whichever of them is the actual trigger.
                for (auto sidePair : {std::pair{a, b}, std::pair{b, a}}) {
                    auto* trigger = sidePair.first;   // not bindings: the lambda below captures them
                    auto* other = sidePair.second;
                    for (SceneObject* target : {sides(*trigger).first, sides(*trigger).second}) {
                        if (!target || !alive()) continue;
                        sendTo(*target, [&](Behaviour& beh) {
                            if (enter) beh.OnTriggerEnter(*other);
                            else beh.OnTriggerExit(*other);
                        });
                    }
                }
                break;
            }
            case PhysicsEventKind::CollisionBegin:
            case PhysicsEventKind::CollisionEnd: {
                const bool begin = e.kind == PhysicsEventKind::CollisionBegin;
                for (int side = 0; side < 2; ++side) {
                    Collider* self = side == 0 ? a : b;
                    Collider* other = side == 0 ? b : a;
                    // With either collider gone there is no valid pair left to describe, so the
                    // second side is not told either.
                    if (!alive()) break;
                    Collision c;
                    c.collider = other;
                    // Null for a collider without a body, in which case Collision::Other falls
                    // back to the collider's object.
                    c.rigidbody = other->AttachedBody();
                    c.point = e.point;
                    // The event is recorded from a's point of view, so b gets it reversed: a
                    // normal of (0,1,0) for a arrives as (0,-1,0) for b. The relative velocity
                    // flips the same way.
                    c.normal = side == 0 ? e.normal : -e.normal;
                    c.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
                    for (SceneObject* target : {sides(*self).first, sides(*self).second}) {
                        if (!target || !alive()) continue;
                        sendTo(*target, [&](Behaviour& beh) {
                            if (begin) beh.OnCollisionBegin(c);
                            else beh.OnCollisionEnd(c);
                        });
                    }
                }
                break;
            }
        }
    }
}

void PhysicsSystem::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                                  bool includeStatic) const {
    // Room for every collider there is, so a query in a running scene allocates nothing.
    if (_overlapScratch.capacity() < _owners.Capacity()) _overlapScratch.reserve(_owners.Capacity());
    // Results are appended to what the caller already holds, so the room is counted on top of it:
    // 3 entries and a table capacity of 100 reserve 103.
    if (out.capacity() < out.size() + _owners.Capacity()) out.reserve(out.size() + _owners.Capacity());
    _overlapScratch.clear();
    QueryFilter filter;
    filter.includeStatic = includeStatic;
    _world->OverlapSphere(center, radius, _overlapScratch, filter);
    // Hits whose owner no longer resolves to a collider are left out.
    for (const OverlapHit& h : _overlapScratch)
        if (Collider* c = ColliderOf(h.owner)) out.push_back(c);
}

// Returns the collider that was hit, or null on a miss, in which case point and normal are left
// untouched. Either pointer may be null when the caller does not need it.
Collider* PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                 glm::vec3* point, glm::vec3* normal) const {
    RaycastHit hit;
    if (!_world->Raycast(origin, direction, maxDistance, hit)) return nullptr;
    if (point) *point = hit.point;
    if (normal) *normal = hit.normal;
    return ColliderOf(hit.owner);
}

// Makes the concrete component types known to the registry; the shared Collider base is not
// registered itself.
void RegisterPhysicsComponents(ComponentRegistry& r) {
    r.Register<RigidBody>();
    r.Register<BoxCollider>();
    r.Register<SphereCollider>();
    r.Register<CapsuleCollider>();
    r.Register<HeightfieldCollider>();
    r.Register<WheelCollider>();
}

// Adds a factory rather than an instance, so a scene built through it gets a PhysicsSystem with a
// world of its own.
void AddPhysicsSystem(SceneSystemFactory& systems) {
    systems.Add([](Scene& scene) { return std::make_unique<PhysicsSystem>(scene); });
}

}  // namespace engine
