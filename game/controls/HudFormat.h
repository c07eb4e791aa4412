#pragma once
// Helpers the readouts share: rounding, number labels, and finding the car.

#include <string_view>

namespace engine {
class Scene;
class Text;
}  // namespace engine

namespace game {

class Vehicle;

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4), whatever the
// floating-point environment's rounding mode.
double RoundHalfEven(double value);

// Shows `value` as a plain decimal integer; the label is written only when the digits change,
// and short numbers fit the string's own buffer, so a readout allocates nothing per frame.
void SetNumber(engine::Text& label, long long value);

// The car of the level: the first Vehicle of the scene that is active and enabled.
Vehicle* FindCar(const engine::Scene& scene);

}  // namespace game
