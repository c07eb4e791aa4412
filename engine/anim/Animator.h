#pragma once
// Animation controller of a creature built from primitive parts: named parameters (bool,
// trigger, float) that game code sets, and procedural poses that follow them on the frame
// time, so a paused game stands still.
//
// The parts are child objects: the body, head, two arms and two legs. A part left unset in
// the scene data is looked up by its usual name ("Body", "Head", "ArmLeft", "ArmRight",
// "LegLeft", "LegRight") below this object; a missing one is skipped. Poses are offsets from
// the parts' poses at creation:
// - while the run bool is true the legs and arms swing and the creature bobs;
// - the attack trigger lunges the arms forward once;
// - the jump-attack trigger crouches, springs up with the arms thrown forward, and lands;
// - the death trigger tips every child over about the feet, and the creature stays down.
// A trigger stays set until a pose takes it (as a pose that cannot play now leaves it) or
// ResetTrigger clears it: death takes its trigger at once, a leap whenever none is playing,
// an attack whenever nothing else is; a dead creature takes none.

#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/CreaturePose.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class ComponentRegistry;

enum class AnimParameterKind { Bool, Trigger, Float };

class Animator final : public Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "Animator";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;

    // Scene data: the parts.
    ObjectRef body, head, armLeft, armRight, legLeft, legRight;
    // Scene data: the parameters the poses follow.
    std::string runBool = "Run";
    std::string attackTrigger = "Attack";
    std::string jumpAttackTrigger = "JumpAttack";
    std::string deathTrigger = "Death";
    // Scene data: timing and shape (and CreatureStyle's values).
    float speed = 1.0f;           // playback rate [0, 10]
    float swingSpeed = 1.5f;      // strides (a swing forth and back) per second [0, 10]
    float runBlendTime = 0.15f;   // s to blend into or out of running [0, 5]
    float attackDuration = 0.5f;  // s [0.05, 10]
    float jumpDuration = 0.8f;    // s [0.05, 10]
    float deathDuration = 0.8f;   // s to fall [0.05, 10]
    float armPivot = 0.3f;        // m from an arm's origin up to its shoulder, the swing's pivot [0, 10]
    float legPivot = 0.4f;        // m from a leg's origin up to its hip [0, 10]
    float groundLevel = 0.0f;     // m, this object's local height of the feet, where the fall pivots
    CreatureStyle style;

    // Parameters by name, made on first use. A name already used for another kind is refused
    // (false; the log says so once).
    bool SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    enum class Pose { Idle, Run, Attack, JumpAttack, Death };
    Pose CurrentPose() const;
    bool IsDead() const { return _state.dead; }
    const CreatureState& State() const { return _state; }

    // Takes due triggers and poses the parts `seconds` further on (scaled by speed).
    void Advance(float seconds);

    void Create() override;
    void LateFrame() override;

private:
    enum class Role { Body, Head, ArmLeft, ArmRight, LegLeft, LegRight, Other };
    struct Parameter {
        std::string name;
        AnimParameterKind kind;
        float value = 0.0f;  // bools and triggers: 0 or 1
    };
    struct Part {
        ObjectRef object;
        Role role = Role::Other;
        bool direct = false;  // a child of this object: moves with the whole creature
        bool upper = false;   // follows the upper body (not riding on the body part already)
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1, 0, 0, 0};
    };

    const Parameter* Find(std::string_view name) const;
    Parameter* Use(std::string_view name, AnimParameterKind kind);
    bool Take(const std::string& trigger);
    void Apply();

    std::vector<Parameter> _params;
    std::vector<Part> _parts;
    glm::vec3 _bodyOrigin{0.0f};  // where the upper body leans about, in this object's frame
    CreatureState _state;
    // The pose the parts were last given: a creature standing or lying still is not re-posed.
    CreaturePose _applied;
    bool _posed = false;
    bool _reportedKind = false;
};

void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace engine
