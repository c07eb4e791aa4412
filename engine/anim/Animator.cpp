/*
 * Poses a creature's parts by calculation from a small state instead of from stored clips. Create
 * notes the rest position and rotation of each part and what moves it. LateFrame then calls
 * Advance, which takes triggers, moves the run blend, stride phase and action progress on, and
 * hands over to Apply. Apply turns the state into one CreaturePose and writes each part's
 * transform afresh from its rest pose, so errors do not build up from frame to frame.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/core/Scene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflect.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318531f;
const glm::vec3 kRight{1.0f, 0.0f, 0.0f};

// A forward swing of `degrees`: a hanging limb's lower end, or an upright part's top, moves
// towards +Z.
glm::quat Hanging(float degrees) { return glm::angleAxis(glm::radians(-degrees), kRight); }
// A positive turn about +X carries +Y towards +Z but -Y towards -Z, which is why the two helpers
// use opposite signs.
glm::quat Upright(float degrees) { return glm::angleAxis(glm::radians(degrees), kRight); }

// Direct children are checked before any of their subtrees, so a part right under the object wins
// over a deeper one with the same name. The starting object itself is not considered.
SceneObject* FindBelow(const SceneObject& o, std::string_view name) {
    for (SceneObject* c : o.Children())
        if (c->Name() == name) return c;
    for (SceneObject* c : o.Children())
        if (SceneObject* found = FindBelow(*c, name)) return found;
    return nullptr;
}

// An object does not count as below itself, and a null object or null ancestor gives false.
bool IsBelow(const SceneObject* o, const SceneObject* ancestor) {
    for (const SceneObject* p = o ? o->Parent() : nullptr; p; p = p->Parent())
        if (p == ancestor) return true;
    return false;
}

}  // namespace

// The limits given here describe the fields to the visitor. The members are public and can be set
// directly, so Advance guards the speed and durations again itself.
void Animator::Reflect(FieldVisitor& f) {
    f.Field("body", body);
    f.Field("head", head);
    f.Field("armLeft", armLeft);
    f.Field("armRight", armRight);
    f.Field("legLeft", legLeft);
    f.Field("legRight", legRight);
    f.Field("runBool", runBool);
    f.Field("attackTrigger", attackTrigger);
    f.Field("jumpAttackTrigger", jumpAttackTrigger);
    f.Field("deathTrigger", deathTrigger);
    f.Field("speed", speed, {.min = 0, .max = 10});
    f.Field("swingSpeed", swingSpeed, {.unit = "strides/s", .min = 0, .max = 10});
    f.Field("swingAmplitude", style.swingAmplitude, {.unit = "degrees", .min = 0, .max = 90});
    f.Field("armSwingScale", style.armSwingScale, {.min = 0, .max = 2});
    f.Field("bobHeight", style.bobHeight, {.unit = "m", .min = 0, .max = 1});
    f.Field("runBlendTime", runBlendTime, {.unit = "s", .min = 0, .max = 5});
    f.Field("attackDuration", attackDuration, {.unit = "s", .min = 0.05, .max = 10});
    f.Field("attackAngle", style.attackAngle, {.unit = "degrees", .min = 0, .max = 180});
    f.Field("attackLean", style.attackLean, {.unit = "degrees", .min = -90, .max = 90});
    f.Field("jumpDuration", jumpDuration, {.unit = "s", .min = 0.05, .max = 10});
    f.Field("crouchDepth", style.crouchDepth, {.unit = "m", .min = 0, .max = 2});
    f.Field("deathDuration", deathDuration, {.unit = "s", .min = 0.05, .max = 10});
    f.Field("deathAngle", style.deathAngle, {.unit = "degrees", .min = -180, .max = 180});
    f.Field("deathLift", style.deathLift, {.unit = "m", .min = 0, .max = 2});
    f.Field("armPivot", armPivot, {.unit = "m", .min = 0, .max = 10});
    f.Field("legPivot", legPivot, {.unit = "m", .min = 0, .max = 10});
    f.Field("groundLevel", groundLevel, {.unit = "m"});
}

// ---------------------------------------------------------------- parameters

const Animator::Parameter* Animator::Find(std::string_view name) const {
    for (const Parameter& p : _params)
        if (p.name == name) return &p;
    return nullptr;
}

// Finds the parameter or makes it with value 0; a name held by another kind gives null. The
// pointer goes stale when a later call adds to _params, so callers use it at once.
Animator::Parameter* Animator::Use(std::string_view name, AnimParameterKind kind) {
    for (Parameter& p : _params) {
        if (p.name != name) continue;
        if (p.kind == kind) return &p;
        // One flag serves the whole animator, so after the first clash, later ones are refused
        // silently even for other names. The flag is set only when there is a log to write to.
        if (!_reportedKind && GetApp().log) {
            *GetApp().log << Object().Path() << ": Animator: parameter \"" << name
                          << "\" is used as two kinds (bool, trigger, float)\n";
            _reportedKind = true;
        }
        return nullptr;
    }
    _params.push_back({std::string(name), kind, 0.0f});
    return &_params.back();
}

bool Animator::SetBool(std::string_view name, bool value) {
    Parameter* p = Use(name, AnimParameterKind::Bool);
    if (p) p->value = value ? 1.0f : 0.0f;
    return p != nullptr;
}

// Reading an unknown name, or one of another kind, gives false and does not create the parameter.
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->kind == AnimParameterKind::Bool && p->value != 0.0f;
}

bool Animator::SetFloat(std::string_view name, float value) {
    Parameter* p = Use(name, AnimParameterKind::Float);
    if (p) p->value = value;
    return p != nullptr;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->kind == AnimParameterKind::Float ? p->value : 0.0f;
}

bool Animator::SetTrigger(std::string_view name) {
    Parameter* p = Use(name, AnimParameterKind::Trigger);
    if (p) p->value = 1.0f;
    return p != nullptr;
}

// Goes through Use, so resetting an unknown name creates it as a cleared trigger and thereby fixes
// its kind.
bool Animator::ResetTrigger(std::string_view name) {
    Parameter* p = Use(name, AnimParameterKind::Trigger);
    if (p) p->value = 0.0f;
    return p != nullptr;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->kind == AnimParameterKind::Trigger && p->value != 0.0f;
}

bool Animator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

bool Animator::Take(const std::string& trigger) {
    // Asked for every trigger every frame and mostly none is set: the name is compared last.
    for (Parameter& p : _params)
        if (p.value != 0.0f && p.kind == AnimParameterKind::Trigger && p.name == trigger) {
            // Clearing on take means a trigger set several times before it is taken plays only
            // once.
            p.value = 0.0f;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- poses

Animator::Pose Animator::CurrentPose() const {
    // The order of the checks is the priority. Run is reported once the blend passes half, which
    // with a runBlendTime of 0.15 s is just after 0.075 s of running.
    if (_state.dead) return Pose::Death;
    if (_state.action == CreatureAction::Attack) return Pose::Attack;
    if (_state.action == CreatureAction::JumpAttack) return Pose::JumpAttack;
    return _state.runWeight > 0.5f ? Pose::Run : Pose::Idle;
}

void Animator::Create() {
    // The poses' parameters exist from the start, so a kind mix-up shows at the first use.
    Use(runBool, AnimParameterKind::Bool);
    Use(attackTrigger, AnimParameterKind::Trigger);
    Use(jumpAttackTrigger, AnimParameterKind::Trigger);
    Use(deathTrigger, AnimParameterKind::Trigger);

    SceneObject& self = Object();
    const struct {
        ObjectRef* field;
        const char* name;
        Role role;
    } named[] = {{&body, "Body", Role::Body},       {&head, "Head", Role::Head},
                 {&armLeft, "ArmLeft", Role::ArmLeft}, {&armRight, "ArmRight", Role::ArmRight},
                 {&legLeft, "LegLeft", Role::LegLeft}, {&legRight, "LegRight", Role::LegRight}};
    _parts.clear();
    // Makes the next Apply write the transforms even if the pose equals the one last applied.
    _posed = false;
    // Each object is listed once, so its transform is written once per pose. A repeat keeps the
    // recorded rest pose and changes only the role, and Role::Other never replaces a named role.
    auto add = [&](SceneObject* o, Role role) {
        for (Part& p : _parts)
            if (p.object.Get() == o) {
                if (role != Role::Other) p.role = role;
                return;
            }
        Part p;
        p.object.Reset(o);
        p.role = role;
        p.direct = o->Parent() == &self;
        p.restPosition = o->GetTransform().LocalPosition();
        p.restRotation = o->GetTransform().LocalRotation();
        _parts.push_back(p);
    };
    SceneObject* bodyObject = nullptr;
    for (const auto& n : named) {
        SceneObject* o = n.field->Get();
        // The lookup by name is only for fields left unset. A reference that is set but finds no
        // object is skipped, not swapped for a child that happens to have the usual name.
        if (!o && !n.field->IsSet()) o = FindBelow(self, n.name);
        if (!o || o == &self) continue;
        if (n.role == Role::Body) bodyObject = o;
        add(o, n.role);
    }
    // The remaining children join as Other so that the fall and the whole-creature rise carry them
    // along too.
    for (SceneObject* child : self.Children()) add(child, Role::Other);
    _bodyOrigin = bodyObject ? bodyObject->GetTransform().LocalPosition() : glm::vec3(0.0f);
    for (Part& p : _parts) {
        const bool limbOrHead = p.role == Role::Head || p.role == Role::ArmLeft || p.role == Role::ArmRight;
        // A head or arm below the body already inherits the body's lean through its parent, so
        // marking it upper would lean it twice. Legs are never upper and stay put while the torso
        // leans.
        p.upper = p.role == Role::Body || (limbOrHead && !IsBelow(p.object.Get(), bodyObject));
    }
}

void Animator::LateFrame() { Advance(GetApp().time.deltaTime); }

void Animator::Advance(float seconds) {
    // Negative time or speed counts as zero, so poses do not run backwards.
    const float dt = std::max(seconds, 0.0f) * std::max(speed, 0.0f);
    bool changed = dt > 0.0f;
    CreatureState& s = _state;

    // At most one trigger is taken per call, death first. A leap may cut an attack short, but an
    // attack waits for everything else: with both set, the leap plays and the attack follows in
    // the first call after it ends.
    if (!s.dead) {
        if (Take(deathTrigger)) {
            s.dead = true;
            s.deathProgress = 0.0f;
            s.action = CreatureAction::None;
            changed = true;
        } else if (s.action != CreatureAction::JumpAttack && Take(jumpAttackTrigger)) {
            s.action = CreatureAction::JumpAttack;
            s.actionProgress = 0.0f;
            changed = true;
        } else if (s.action == CreatureAction::None && Take(attackTrigger)) {
            s.action = CreatureAction::Attack;
            s.actionProgress = 0.0f;
            changed = true;
        }
    }
    if (!changed) return;  // paused: the creature holds whatever pose it had

    // Death counts as not running, so the run swing fades out over runBlendTime while the creature
    // falls.
    const bool running = !s.dead && GetBool(runBool);
    if (runBlendTime <= 0.0f) {
        s.runWeight = running ? 1.0f : 0.0f;
    } else {
        // With a runBlendTime of 0.15 s and a dt of 0.03 s the step is 0.2, so a full blend takes
        // about five frames. A change of mind midway carries on from the current weight, without a
        // jump.
        const float step = dt / runBlendTime;
        s.runWeight = std::clamp(s.runWeight + (running ? step : -step), 0.0f, 1.0f);
    }
    // The phase wraps at one full turn so it stays small and precise; at 1.5 strides per second a
    // turn takes two thirds of a second. It returns to zero only once the blend is fully out, so
    // the limbs do not snap while fading.
    if (s.runWeight > 0.0f) s.runPhase = std::fmod(s.runPhase + kTwoPi * swingSpeed * dt, kTwoPi);
    else s.runPhase = 0.0f;

    if (s.action != CreatureAction::None) {
        const float duration = s.action == CreatureAction::Attack ? attackDuration : jumpDuration;
        // An action taken above already moves on in the same call. With attackDuration at 0.5 s
        // and a dt of 0.125 s, progress grows by 0.25 and the attack ends in its fourth call.
        s.actionProgress += dt / std::max(duration, 0.05f);
        if (s.actionProgress >= 1.0f) {
            s.action = CreatureAction::None;
            s.actionProgress = 0.0f;
        }
    }
    // Progress stops at 1 and dead is not cleared here, which keeps the creature lying in its
    // final pose.
    if (s.dead) s.deathProgress = std::min(1.0f, s.deathProgress + dt / std::max(deathDuration, 0.05f));
    Apply();
}

void Animator::Apply() {
    const CreaturePose pose = EvaluateCreaturePose(_state, style);
    // While the pose stays the same the transforms are left alone, so a change made to a part from
    // elsewhere lasts until the pose next changes.
    if (_posed && pose == _applied) return;
    _applied = pose;
    _posed = true;
    const glm::quat lean = Upright(pose.upperLean);
    const glm::quat tip = Upright(pose.wholeTip);
    const glm::vec3 feet(0.0f, groundLevel, 0.0f);
    // The three stages must keep this order: the limb swings about its joint, the lean then
    // carries the swung limb with the torso, and the tip turns the result as a whole.
    for (const Part& part : _parts) {
        SceneObject* o = part.object.Get();
        if (!o) continue;
        glm::vec3 pos = part.restPosition;
        glm::quat rot = part.restRotation;
        // The limb swings about its shoulder or hip, a point up its own axis.
        float swing = 0.0f, pivot = 0.0f;
        switch (part.role) {
            case Role::ArmLeft: swing = pose.armLeft, pivot = armPivot; break;
            case Role::ArmRight: swing = pose.armRight, pivot = armPivot; break;
            case Role::LegLeft: swing = pose.legLeft, pivot = legPivot; break;
            case Role::LegRight: swing = pose.legRight, pivot = legPivot; break;
            default: break;
        }
        if (swing != 0.0f) {
            const glm::quat r = Hanging(swing);
            // The pivot lies along the part's own rest axis. For an unrotated arm at height 1.0
            // with armPivot 0.3 the joint is at 1.3, and a 90 degree swing puts the arm's origin
            // at height 1.3 and 0.3 forward.
            const glm::vec3 joint = pos + rot * glm::vec3(0.0f, pivot, 0.0f);
            pos = joint + r * (pos - joint);
            rot = r * rot;
        }
        if (part.upper) {
            pos = _bodyOrigin + lean * (pos - _bodyOrigin) + glm::vec3(0.0f, pose.upperRise, 0.0f);
            rot = lean * rot;
        }
        // Only direct children are tipped; deeper parts are carried by their parents and would
        // otherwise turn twice.
        if (part.direct) {
            // The rise is added after the turn, so it lifts straight up however far the creature
            // has tipped. With the feet at 0, a tip of 90 degrees and a rise of 0.2, a part 1 m up
            // ends 1 m forward at height 0.2.
            pos = feet + tip * (pos - feet) + glm::vec3(0.0f, pose.wholeRise, 0.0f);
            rot = tip * rot;
        }
        o->GetTransform().SetLocalPosition(pos);
        o->GetTransform().SetLocalRotation(rot);
    }
}

void RegisterAnimComponents(ComponentRegistry& registry) { registry.Register<Animator>(); }

}  // namespace engine
