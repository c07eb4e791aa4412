#include "engine/anim/CreaturePose.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// One channel of a key-framed action: values at normalised times, eased between.
struct Key {
    float time, rise, arms, legs, lean;
};

Key Sample(const Key* keys, int count, float t) {
    if (t <= keys[0].time) return keys[0];
    for (int i = 1; i < count; ++i) {
        if (t > keys[i].time) continue;
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        const float u = Smooth((t - a.time) / (b.time - a.time));
        return {t, a.rise + (b.rise - a.rise) * u, a.arms + (b.arms - a.arms) * u, a.legs + (b.legs - a.legs) * u,
                a.lean + (b.lean - a.lean) * u};
    }
    return keys[count - 1];
}

}  // namespace

CreaturePose EvaluateCreaturePose(const CreatureState& s, const CreatureStyle& style) {
    CreaturePose p;
    const float w = std::clamp(s.runWeight, 0.0f, 1.0f);
    const float swing = std::sin(s.runPhase);
    const float leg = style.swingAmplitude * w * swing;
    const float arm = style.swingAmplitude * style.armSwingScale * w * swing;
    p.legLeft = leg;
    p.legRight = -leg;
    p.armLeft = -arm;  // arms swing against the legs
    p.armRight = arm;
    p.wholeRise = style.bobHeight * w * std::abs(std::cos(s.runPhase));

    if (s.action == CreatureAction::Attack) {
        // A quick lunge, a slower recovery.
        const float t = s.actionProgress;
        const float k = t < 0.3f ? Smooth(t / 0.3f) : 1.0f - Smooth((t - 0.3f) / 0.7f);
        p.armLeft += (style.attackAngle - p.armLeft) * k;
        p.armRight += (style.attackAngle - p.armRight) * k;
        p.upperLean = style.attackLean * k;
    } else if (s.action == CreatureAction::JumpAttack) {
        // Crouch, spring up with the arms thrown forward and the legs stretched back, land.
        const float c = style.crouchDepth, a = style.attackAngle;
        const Key keys[] = {
            {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
            {0.3f, -c, -40.0f, 35.0f, 25.0f},
            {0.5f, 0.5f * c, 1.2f * a, -25.0f, -10.0f},
            {0.75f, 0.0f, 0.6f * a, -10.0f, 0.0f},
            {1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        };
        const Key k = Sample(keys, 5, s.actionProgress);
        // The leap takes over the limbs whatever the stride was.
        p.legLeft = p.legRight = k.legs;
        p.armLeft = p.armRight = k.arms;
        p.wholeRise = 0.0f;
        p.upperRise = k.rise;
        p.upperLean = k.lean;
    }

    if (s.dead) {
        // Falls like a plank, faster and faster, and stays down.
        const float f = std::clamp(s.deathProgress, 0.0f, 1.0f);
        const float fall = f * f;
        p.wholeTip = style.deathAngle * fall;
        p.wholeRise = style.deathLift * Smooth(f);
    }
    return p;
}

}  // namespace engine
