// Wheel colliders: a ray from each wheel's mount finds the ground; the suspension and the
// tyre model turn what it found into forces on the body, applied before Bullet steps.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/physics/TyreModel.h"
#include "engine/physics/WorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRadPerSecToRpm = 60.0f / kTwoPi;
// A hit whose surface leans further than this (cosine) from the body's up axis, or from
// straight up, is a wall, not ground: the tyre neither climbs it nor drives the car up it
// once the body has been tipped against it; the body meets it.
constexpr float kWallCosine = 0.45f;
// Friction sees at most this many times the wheel's static load: bumps spike the suspension
// force, and grip that follows the spike throws the car around.
constexpr float kLoadCapFactor = 3.0f;

// Returns an empty string for a usable curve. The comparisons are negated so that a NaN, which
// fails each comparison, is rejected along with values out of order.
std::string CheckFriction(const char* name, const FrictionCurve& f) {
    if (!(f.extremumSlip > 0.0f) || !(f.asymptoteSlip > f.extremumSlip))
        return std::string("wheel: ") + name + " needs 0 < extremumSlip < asymptoteSlip";
    if (!(f.extremumValue >= 0.0f) || !(f.asymptoteValue >= 0.0f) || !(f.stiffness >= 0.0f))
        return std::string("wheel: ") + name + " values and stiffness must be >= 0";
    return {};
}

std::string CheckSettings(const WheelSettings& s) {
    // Both bounds are inclusive, and a NaN satisfies neither comparison, so it is reported as out
    // of range.
    auto range = [](const char* field, float v, float lo, float hi) -> std::string {
        if (v >= lo && v <= hi) return {};
        return std::string("wheel: ") + field + " = " + std::to_string(v) + " is outside [" + std::to_string(lo) +
               ", " + std::to_string(hi) + "]";
    };
    // The first message in list order wins. radius stands ahead of forceAppPointDistance, whose
    // upper bound is twice the radius, so a bad radius is reported before the limit derived from
    // it. With radius 0.35 the force point may sit up to 0.7 m above the contact.
    for (std::string e : {range("radius", s.radius, 0.05f, 3.0f), range("mass", s.mass, 0.1f, 500.0f),
                          range("suspensionDistance", s.suspensionDistance, 0.01f, 2.0f),
                          range("spring", s.spring, 0.0f, 1e7f), range("damper", s.damper, 0.0f, 1e6f),
                          range("targetPosition", s.targetPosition, 0.0f, 1.0f),
                          range("dampingRate", s.dampingRate, 0.0f, 1e4f),
                          range("rollingResistance", s.rollingResistance, 0.0f, 0.5f),
                          range("bumpStop", s.bumpStop, 1.0f, 1000.0f), range("antiRoll", s.antiRoll, 0.0f, 1e7f),
                          range("forceAppPointDistance", s.forceAppPointDistance, 0.0f, 2.0f * s.radius),
                          CheckFriction("forwardFriction", s.forwardFriction),
                          CheckFriction("sidewaysFriction", s.sidewaysFriction)})
        if (!e.empty()) return e;
    if (!std::isfinite(s.mountPoint.x) || !std::isfinite(s.mountPoint.y) || !std::isfinite(s.mountPoint.z))
        return "wheel: mountPoint is not finite";
    return {};
}

// Shares the body's mass among its wheels so that the shares balance about the centre of
// mass (least-squares over the wheels' horizontal positions); equal shares when the wheels
// cannot balance it (fewer than three, or all on a line).
void ShareMass(PhysicsWorld::Impl& I, BodyRecord& b) {
    const size_t n = b.wheels.size();
    if (n == 0) return;
    // Starts from equal shares, which stand if the solve below is skipped.
    std::vector<double> x(n), z(n), m(n, b.mass / static_cast<double>(n));
    for (size_t i = 0; i < n; ++i) {
        // Offsets are taken from the centre of mass, so zero first moments in x and z mean the
        // shares balance about it. Height plays no part.
        const glm::vec3 p = I.wheels.At(b.wheels[i]).settings.mountPoint - b.com;
        x[i] = p.x;
        z[i] = p.z;
    }
    // Minimum-norm m with Σm = M, Σm·x = 0, Σm·z = 0: m = Aᵀ (A Aᵀ)⁻¹ (M, 0, 0).
    double s1 = 0, sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
    for (size_t i = 0; i < n; ++i) {
        s1 += 1;
        sx += x[i];
        sz += z[i];
        sxx += x[i] * x[i];
        szz += z[i] * z[i];
        sxz += x[i] * z[i];
    }
    const double a[3][3] = {{s1, sx, sz}, {sx, sxx, sxz}, {sz, sxz, szz}};
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    // Wheels on one line give a determinant of zero; the tolerance grows with the wheels' spread
    // so rounding does not pass for a solution. Example: 1200 kg, wheels at x ±0.8, two at z +1
    // and two at z -2 give det 92.16, l0 333.3, l1 0, l2 66.7, hence 400 kg on each front wheel
    // and 200 kg on each rear one.
    if (n >= 3 && std::fabs(det) > 1e-9 * std::max(1.0, sxx * szz)) {
        // First column of the inverse, times M.
        const double l0 = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det * b.mass;
        const double l1 = -(a[1][0] * a[2][2] - a[1][2] * a[2][0]) / det * b.mass;
        const double l2 = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det * b.mass;
        double sum = 0;
        for (size_t i = 0; i < n; ++i) {
            // A centre of mass outside the wheels' footprint can ask for a negative share. That
            // wheel gets zero, and the rest are rescaled below to add up to the body's mass again,
            // at the cost of exact balance.
            m[i] = std::max(0.0, l0 + l1 * x[i] + l2 * z[i]);
            sum += m[i];
        }
        if (sum > 0)
            for (double& v : m) v *= b.mass / sum;
        else
            std::fill(m.begin(), m.end(), b.mass / static_cast<double>(n));
    }
    for (size_t i = 0; i < n; ++i) I.wheels.At(b.wheels[i]).sprungMass = static_cast<float>(m[i]);
    // Anti-roll partners: the nearest wheel on the other side of the same axle.
    for (size_t i = 0; i < n; ++i) {
        WheelRecord& w = I.wheels.At(b.wheels[i]);
        w.opposite = kNoSlot;
        // The comparison is strict, so on a tie the earlier wheel stays. A wheel at z 1.30 pairs
        // with one across at 1.25 (0.05 m apart) but not with one at -1.20; without a match the
        // slot stays kNoSlot and the anti-roll term is skipped.
        float best = 0.15f;  // m along the body an axle may be out of line
        for (size_t j = 0; j < n; ++j) {
            const WheelSettings& o = I.wheels.At(b.wheels[j]).settings;
            if (i == j || (o.mountPoint.x > 0.0f) == (w.settings.mountPoint.x > 0.0f)) continue;
            const float dz = std::fabs(o.mountPoint.z - w.settings.mountPoint.z);
            if (dz < best) {
                best = dz;
                w.opposite = b.wheels[j];
            }
        }
    }
}

}  // namespace

// Runs after PreStepBodies, whose externalAccel it feeds to the tyre model, and before
// stepSimulation, which consumes the forces gathered here. Bodies do not move during the loop, so
// the wheels of a car all work from one pose.
void PhysicsWorld::Impl::SimulateWheels(float dt) {
    for (uint32_t wi = 0; wi < wheels.Capacity(); ++wi) {
        if (!wheels.IsLive(wi)) continue;
        WheelRecord& w = wheels.At(wi);
        BodyRecord& b = bodies.At(w.bodySlot);
        // Creating, removing or changing a wheel only marks the body. The first of its wheels
        // reached here redoes the shares and anti-roll partners for all of them, once, before any
        // is used.
        if (b.sprungDirty) {
            ShareMass(*this, b);
            b.sprungDirty = false;
        }
        if (b.type != BodyType::Dynamic) continue;
        btRigidBody& rb = *b.body;
        // Once one wheel wakes the body, its wheels in later slots find it active and run in this
        // step too; those in earlier slots join at the next one.
        if (!rb.isActive()) {
            // A parked car stays asleep until something drives it.
            if (std::fabs(w.motorTorque) <= tyre::kIdleTorque) continue;
            rb.activate(true);
        }
        const WheelSettings& s = w.settings;
        const btTransform origin = BodyOrigin(b);
        const btMatrix3x3& basis = origin.getBasis();
        const btVector3 up = basis.getColumn(1);
        // Body space has y up and z forward, which leaves x as the side-to-side axis that
        // ShareMass uses to tell left from right.
        const btVector3 bodyForward = basis.getColumn(2);
        const btVector3 mount = origin * ToBt(s.mountPoint);
        const float r = s.radius;
        const float travel = s.suspensionDistance;

        // From one radius above the mount, so ground that rose into the wheel is still found.
        RaycastHit hit;
        QueryFilter filter;
        filter.includeTriggers = false;
        filter.layerMask = s.groundLayerMask;
        filter.ignoreBody = BodyIdOf(w.bodySlot);
        const btVector3 start = mount + up * r;
        const btVector3 gravity = rb.getGravity();
        // Without gravity there is no sky direction, so the body's own up stands in and the second
        // slope test equals the first.
        const btVector3 skyward = gravity.length2() > 1e-6f ? -gravity.normalized() : up;
        // The ray ends one radius plus the full travel below the mount, where the tyre's lowest
        // point hangs at full extension. With r 0.35 and travel 0.3 it is 1.0 m long. The normal
        // is read only after a hit, and a cosine of 0.45 allows a lean of about 63 degrees.
        const bool grounded = RayTest(start, start - up * (2.0f * r + travel), hit, filter, true) &&
                              ToBt(hit.normal).dot(up) >= kWallCosine && ToBt(hit.normal).dot(skyward) >= kWallCosine;

        // Moment of inertia of a solid disc about its axle: 20 kg at 0.35 m gives 1.225 kg·m².
        const float inertia = 0.5f * s.mass * r * r;
        WheelState& st = w.state;
        st.isGrounded = grounded;
        st.sprungMass = w.sprungMass;
        // In the air the wheel hangs at full extension and its contact forces and slips are
        // zeroed. hitPoint and hitNormal keep their last values, so they mean something only while
        // isGrounded is set.
        if (!grounded) {
            SpinFreeWheel(w.omega, w.motorTorque, w.brakeTorque, inertia, s.dampingRate, dt);
            w.extension = travel;
            st.hitCollider = {};
            st.hitOwner = 0;
            st.sprungForce = 0.0f;
            st.forwardSlip = 0.0f;
            st.sidewaysSlip = 0.0f;
            st.compression = 0.0f;
        } else {
            const btVector3 hitPoint = ToBt(hit.point);
            const btVector3 normal = ToBt(hit.normal);
            // The ray covers one radius to the mount and another from wheel centre to ground,
            // hence the two radii. With r 0.35 and travel 0.3, distance 0.85 gives extension 0.15
            // and compression 0.15; distance 0.65 gives -0.05 and 0.35, which is 0.05 into the
            // bump stop. The stored extension is clamped so the drawn wheel stays within its
            // travel.
            const float extension = hit.distance - 2.0f * r;  // wheel centre below the mount
            const float compression = travel - extension;       // > travel when bottomed out
            w.extension = std::clamp(extension, 0.0f, travel);

            btVector3 groundVelocity(0, 0, 0);
            btRigidBody* ground = nullptr;
            if (hit.body.Valid()) {
                BodyRecord& gb = bodies.At(hit.body.index);
                // Static ground counts as still and receives no reaction. For other bodies the
                // velocity at the contact is subtracted, so a car resting on a moving platform has
                // no slip against it.
                if (gb.type != BodyType::Static) {
                    ground = gb.body.get();
                    groundVelocity = ground->getVelocityInLocalPoint(hitPoint - ground->getCenterOfMassPosition());
                }
            }
            const btVector3 com = rb.getCenterOfMassPosition();
            const btVector3 velocity = rb.getVelocityInLocalPoint(hitPoint - com) - groundVelocity;

            // Suspension: carries the wheel's share of the weight at the target position.
            const btVector3 g = rb.getGravity();
            const float weight = w.sprungMass * std::max(0.0f, -g.dot(up));
            const float compressionSpeed = -velocity.dot(up);
            // At the target position the spring term is zero and the force equals the weight, so
            // the stiffness does not shift the ride height. Example: 300 kg at 9.81 gives 2943 N;
            // with spring 35000, travel 0.3 and target 0.5, a compression of 0.17 adds 35000 *
            // 0.02 = 700 N.
            float spring = weight + s.spring * (compression - s.targetPosition * travel) + s.damper * compressionSpeed;
            // Past full travel a stiffer spring is added on top. Its rate is based on at least
            // weight / travel, so a wheel with a zero or very soft spring still meets resistance.
            if (compression > travel) spring += s.bumpStop * std::max(s.spring, weight / travel) * (compression - travel);
            // opposite is a bare slot without a generation, so it is checked for a live wheel on
            // the same body before use. The more compressed side gains force and the other loses
            // it: 0.20 against 0.12 at antiRoll 10000 gives +800 N. An airborne partner counts as
            // uncompressed.
            if (s.antiRoll > 0.0f && w.opposite != kNoSlot && wheels.IsLive(w.opposite) &&
                wheels.At(w.opposite).bodySlot == w.bodySlot) {
                const WheelRecord& o = wheels.At(w.opposite);
                const float other = o.state.isGrounded ? o.settings.suspensionDistance - o.extension : 0.0f;
                spring += s.antiRoll * (std::clamp(compression, 0.0f, travel) - other);
            }
            // The ground can only push: a fast rebound or the anti-roll term could otherwise turn
            // the sum into a pull.
            spring = std::max(spring, 0.0f);
            const float staticLoad = w.sprungMass * g.length();
            // Only the load given to the tyre model is capped; the body still receives the whole
            // suspension force. For 300 kg at 9.81 the cap is 8829 N. With a static load of zero
            // the cap would remove all grip, so it is not applied.
            const float load = staticLoad > 0.0f ? std::min(spring, kLoadCapFactor * staticLoad) : spring;

            // Contact frame: the steered wheel's heading laid onto the ground.
            const btVector3 heading = bodyForward.rotate(up, glm::radians(w.steerAngle));
            btVector3 forward = heading - normal * heading.dot(normal);
            if (forward.length2() < 1e-6f) forward = bodyForward;
            forward.normalize();
            const btVector3 right = normal.cross(forward);

            TyreInput in;
            in.dt = dt;
            in.forwardSpeed = velocity.dot(forward);
            in.lateralSpeed = velocity.dot(right);
            // externalAccel was recorded before any wheel ran in this step, so it holds gravity,
            // drag and outside forces but not the push of the other wheels.
            in.forwardAccel = b.externalAccel.dot(forward);
            in.lateralAccel = b.externalAccel.dot(right);
            in.load = load;
            // A share clamped to zero by ShareMass is replaced by an equal share, so the tyre
            // model is given a non-zero mass.
            in.sprungMass = w.sprungMass > 0.0f ? w.sprungMass : b.mass / static_cast<float>(b.wheels.size());
            in.motorTorque = w.motorTorque;
            in.brakeTorque = w.brakeTorque;
            in.radius = r;
            in.inertia = inertia;
            in.dampingRate = s.dampingRate;
            in.rollingResistance = s.rollingResistance;
            in.forward = s.forwardFriction;
            in.sideways = s.sidewaysFriction;
            const TyreOutput out = SolveTyre(in, w.omega);

            const btVector3 force = up * spring + forward * out.forwardForce + right * out.lateralForce;
            // Raising the point of application shortens the lever arm of the tyre forces about the
            // centre of mass, so the body rolls and pitches less. With the centre 0.5 m above the
            // ground and a distance of 0.3, the arm is 0.2 m.
            const btVector3 at = hitPoint + up * s.forceAppPointDistance;
            rb.applyForce(force, at - com);
            if (ground) {
                // The equal and opposite force acts at the contact itself, without the raised
                // offset, and the ground body is woken so that it responds.
                ground->applyForce(-force, hitPoint - ground->getCenterOfMassPosition());
                ground->activate(true);
            }

            st.hitPoint = hit.point;
            st.hitNormal = hit.normal;
            st.hitCollider = hit.collider;
            st.hitOwner = hit.owner;
            st.sprungForce = spring;
            st.forwardSlip = out.forwardSlip;
            st.sidewaysSlip = out.lateralSlip;
            st.compression = std::clamp(compression, 0.0f, travel);
        }
        // Wrapping keeps the angle small enough to stay precise over a long drive. fmod keeps the
        // sign, so a wheel rolling backwards holds a negative angle.
        w.spinAngle = std::fmod(w.spinAngle + w.omega * dt, kTwoPi);
        st.rpm = w.omega * kRadPerSecToRpm;
    }
}

PhysicsResult<WheelId> PhysicsWorld::CreateWheel(BodyId bodyId, const WheelSettings& settings) {
    using Result = PhysicsResult<WheelId>;
    Impl& I = *_impl;
    BodyRecord* b = I.Body(bodyId);
    if (!b) return Result::Failure("wheel: its body id is stale or unset");
    if (std::string e = CheckSettings(settings); !e.empty()) return Result::Failure(std::move(e));
    WheelRecord record;
    record.bodySlot = bodyId.index;
    record.settings = settings;
    // Starts at full extension, so a pose read before the first step shows a hanging wheel.
    record.extension = settings.suspensionDistance;
    const uint32_t slot = I.wheels.Add(std::move(record));
    b->wheels.push_back(slot);
    // The mass shares wait until the next simulated step, so adding several wheels in a row costs
    // one solve.
    b->sprungDirty = true;
    return Result::Success(WheelId{slot, I.wheels.Generation(slot)});
}

bool PhysicsWorld::DestroyWheel(WheelId id) {
    Impl& I = *_impl;
    WheelRecord* w = I.Wheel(id);
    if (!w) return false;
    // The body is looked up before Remove, since w refers to the record being removed. The
    // remaining wheels then take over this one's share of the mass.
    BodyRecord& b = I.bodies.At(w->bodySlot);
    std::erase(b.wheels, id.index);
    b.sprungDirty = true;
    I.wheels.Remove(id.index);
    return true;
}

bool PhysicsWorld::IsValid(WheelId id) const { return _impl->Wheel(id) != nullptr; }

BodyId PhysicsWorld::WheelBody(WheelId id) const {
    const auto* w = _impl->Wheel(id);
    return w ? _impl->BodyIdOf(w->bodySlot) : BodyId{};
}

const WheelSettings* PhysicsWorld::GetWheelSettings(WheelId id) const {
    const auto* w = _impl->Wheel(id);
    // Points into the wheel's own record, so a later SetWheelSettings shows through it; do not
    // keep it past DestroyWheel.
    return w ? &w->settings : nullptr;
}

PhysicsResult<WheelId> PhysicsWorld::SetWheelSettings(WheelId id, const WheelSettings& settings) {
    using Result = PhysicsResult<WheelId>;
    WheelRecord* w = _impl->Wheel(id);
    if (!w) return Result::Failure("wheel: id is stale");
    // Checked before anything is written, so a failure leaves the old settings in force. Torques,
    // steering and spin are separate fields and carry over.
    if (std::string e = CheckSettings(settings); !e.empty()) return Result::Failure(std::move(e));
    w->settings = settings;
    _impl->bodies.At(w->bodySlot).sprungDirty = true;
    return Result::Success(id);
}

float PhysicsWorld::MotorTorque(WheelId id) const {
    const auto* w = _impl->Wheel(id);
    return w ? w->motorTorque : 0.0f;
}

bool PhysicsWorld::SetMotorTorque(WheelId id, float newtonMetres) {
    WheelRecord* w = _impl->Wheel(id);
    if (!w || !std::isfinite(newtonMetres)) return false;
    // The value holds until it is set again, and its sign is kept. A sleeping body is not woken
    // here but in SimulateWheels, once the torque exceeds the idle threshold.
    w->motorTorque = newtonMetres;
    return true;
}

float PhysicsWorld::BrakeTorque(WheelId id) const {
    const auto* w = _impl->Wheel(id);
    return w ? w->brakeTorque : 0.0f;
}

bool PhysicsWorld::SetBrakeTorque(WheelId id, float newtonMetres) {
    WheelRecord* w = _impl->Wheel(id);
    if (!w || !std::isfinite(newtonMetres)) return false;
    // Brakes have no direction, so a negative torque becomes zero.
    w->brakeTorque = std::max(newtonMetres, 0.0f);
    return true;
}

float PhysicsWorld::SteerAngle(WheelId id) const {
    const auto* w = _impl->Wheel(id);
    return w ? w->steerAngle : 0.0f;
}

bool PhysicsWorld::SetSteerAngle(WheelId id, float degrees) {
    WheelRecord* w = _impl->Wheel(id);
    if (!w || !std::isfinite(degrees)) return false;
    w->steerAngle = degrees;
    return true;
}

WheelState PhysicsWorld::GetWheelState(WheelId id) const {
    const Impl& I = *_impl;
    const auto* w = I.Wheel(id);
    if (!w) return {};
    WheelState st = w->state;
    // Taken from the record because the copy inside state is refreshed only when the wheel is
    // simulated.
    st.sprungMass = w->sprungMass;
    st.rpm = w->omega * kRadPerSecToRpm;
    // Pose from the body's current pose, so it matches what is drawn after the step.
    const BodyRecord& b = I.bodies.At(w->bodySlot);
    const btTransform origin = I.BodyOrigin(b);
    const glm::vec3 local = w->settings.mountPoint - glm::vec3(0.0f, w->extension, 0.0f);
    st.position = ToGlm(origin * ToBt(local));
    const glm::quat steer = glm::angleAxis(glm::radians(w->steerAngle), glm::vec3(0, 1, 0));
    const glm::quat spin = glm::angleAxis(w->spinAngle, glm::vec3(1, 0, 0));
    // Read right to left: the wheel spins about its own axle, is steered about the body's up axis,
    // then follows the body. Swapping spin and steer would make the axle tumble with the roll
    // angle.
    st.rotation = glm::normalize(ToGlm(origin.getRotation()) * steer * spin);
    return st;
}

}  // namespace engine
