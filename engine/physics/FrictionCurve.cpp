#include "engine/physics/FrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

float FrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    const float se = std::max(extremumSlip, 1e-4f);
    const float sa = std::max(asymptoteSlip, se + 1e-4f);
    if (s <= se) {
        // Ease-out: full slope at zero slip (the tyre answers small slips at once), flat at
        // the peak so the curve is smooth there.
        const float t = s / se;
        return extremumValue * t * (2.0f - t);
    }
    if (s >= sa) return asymptoteValue;
    const float t = (s - se) / (sa - se);
    const float smooth = t * t * (3.0f - 2.0f * t);
    return extremumValue + (asymptoteValue - extremumValue) * smooth;
}

}  // namespace engine
