#pragma once
// The procedural poses of a creature built from rigid parts, as plain maths: from what the
// creature is doing and how far into it, the swing of each limb and the motion of the whole.
// Angles are degrees, positive forward: a limb's lower end, the upper body's top, the whole
// creature's top when it falls.

namespace engine {

enum class CreatureAction { None, Attack, JumpAttack };

struct CreatureStyle {
    float swingAmplitude = 35.0f;  // degrees each leg swings either way while running [0, 90]
    float armSwingScale = 0.8f;    // arms' running swing against the legs' [0, 2]
    float bobHeight = 0.05f;       // m the whole creature rises as the legs pass [0, 1]
    float attackAngle = 100.0f;    // degrees the arms lunge forward [0, 180]
    float attackLean = 15.0f;      // degrees the upper body leans into a lunge [-90, 90]
    float crouchDepth = 0.25f;     // m the upper body sinks before a leap [0, 2]
    float deathAngle = 90.0f;      // degrees the creature tips over, forward positive [-180, 180]
    float deathLift = 0.25f;       // m it rises while tipping, so it lies on the ground, not in it [0, 2]
};

struct CreatureState {
    float runWeight = 0.0f;  // 0 standing .. 1 running
    float runPhase = 0.0f;   // radians through the stride
    CreatureAction action = CreatureAction::None;
    float actionProgress = 0.0f;  // 0..1 through the action
    bool dead = false;
    float deathProgress = 0.0f;   // 0..1 through the fall; 1 holds
};

struct CreaturePose {
    float legLeft = 0.0f, legRight = 0.0f;  // degrees forward
    float armLeft = 0.0f, armRight = 0.0f;  // degrees forward
    float upperRise = 0.0f;                 // m, negative crouches
    float upperLean = 0.0f;                 // degrees forward
    float wholeRise = 0.0f;                 // m
    float wholeTip = 0.0f;                  // degrees forward, about the feet

    bool operator==(const CreaturePose&) const = default;
};

CreaturePose EvaluateCreaturePose(const CreatureState& state, const CreatureStyle& style);

}  // namespace engine
