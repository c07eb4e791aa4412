#pragma once
// Tyre friction as a function of slip: rises smoothly from 0 to the extremum, falls smoothly
// to the asymptote, and stays flat beyond. The value is a friction coefficient: the tyre's
// force is value × stiffness × load.

namespace engine {

struct FrictionCurve {
    float extremumSlip = 0.4f;    // slip of peak grip [> 0]
    float extremumValue = 1.0f;   // peak coefficient [>= 0]
    float asymptoteSlip = 0.8f;   // slip from which grip stays flat [> extremumSlip]
    float asymptoteValue = 0.5f;  // sliding coefficient [>= 0]
    float stiffness = 1.0f;       // multiplies the whole curve: grip of the surface and tyre [>= 0]

    // Coefficient for |slip|, before stiffness.
    float Evaluate(float slip) const;
    // Peak coefficient including stiffness: the most this tyre can hold.
    float PeakGrip() const { return extremumValue * stiffness; }
};

// Defaults suited to road tyres.
inline FrictionCurve DefaultForwardFriction() { return {0.4f, 1.0f, 0.8f, 0.5f, 1.0f}; }
inline FrictionCurve DefaultSidewaysFriction() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }

}  // namespace engine
