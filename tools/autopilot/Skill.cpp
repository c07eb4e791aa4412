/*
 * Derives a whole driver from one number: At blends each setting between a beginner's and an
 * expert's value, Parse turns text into a Skill through At, and Name turns it back into text.
 */
#include "tools/autopilot/Skill.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace autopilot {

namespace {

float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

Skill Skill::At(float level) {
    const float t = std::clamp(level, 0.0f, 1.0f);
    Skill s;
    // Level 0.5 gives a reaction of 0.285 s and a cruise of 78.5 km/h, chasing pickups but not
    // boosting.
    s.level = t;
    s.reaction = Mix(0.45f, 0.12f, t);
    s.steerNoise = Mix(0.22f, 0.02f, t);
    s.sight = Mix(16.0f, 45.0f, t);
    s.cruise = Mix(62.0f, 95.0f, t);
    s.cornerSpeed = Mix(30.0f, 48.0f, t);
    s.brakeLead = Mix(12.0f, 35.0f, t);
    s.boost = t >= 0.75f;
    s.chasesPickups = t >= 0.4f;
    s.stuckPatience = Mix(3.0f, 0.8f, t);
    return s;
}

std::optional<Skill> Skill::Parse(const std::string& name) {
    if (name == "new") return At(0.0f);
    if (name == "casual") return At(0.5f);
    if (name == "expert") return At(1.0f);
    if (name == "hands-off") {
        Skill s = At(0.0f);
        s.handsOff = true;
        return s;
    }
    char* end = nullptr;
    const float v = std::strtof(name.c_str(), &end);
    // The whole text must be a number, and the negated test also rejects NaN.
    if (end == name.c_str() || *end != '\0' || !(v >= 0.0f && v <= 1.0f)) return std::nullopt;
    return At(v);
}

std::string Skill::Name() const {
    // Must come first, because a hands-off driver also has level 0.
    if (handsOff) return "hands-off";
    if (level == 0.0f) return "new";
    if (level == 0.5f) return "casual";
    if (level == 1.0f) return "expert";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(level));
    return buffer;
}

}  // namespace autopilot
