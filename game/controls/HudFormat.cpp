/*
 * Supplies the shared HUD helpers, which keep no state of their own.
 */
#include "game/controls/HudFormat.h"

#include <charconv>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/vehicle/Vehicle.h"

namespace game {

double RoundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5) return below;
    if (fraction > 0.5) return below + 1.0;
    // Exactly half: 2.5 has below 2, which is even and stays; -2.5 has below -3, which is odd, so
    // it gives -2.
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

void SetNumber(engine::Text& label, long long value) {
    // The longest value takes 20 characters with its sign, so the conversion cannot run out of
    // room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const std::string_view shown(digits, static_cast<size_t>(end - digits));
    if (label.text != shown) label.text.assign(shown);
}

Vehicle* FindCar(const engine::Scene& scene) { return scene.FindFirstActive<Vehicle>(); }

}  // namespace game
