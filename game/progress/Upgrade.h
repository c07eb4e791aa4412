#pragma once
// The fixed upgrade cost table. Step n of an upgrade (saved level n - 1 to n) costs
// n/TotalUpgrade of a per-car base amount of each component kind the upgrade kind uses.

#include "game/common/Enums.h"

namespace game {

class Upgrade {
public:
    Upgrade() = default;   // all needs 0

    // Snapshot of the cost of raising `upgradeType` of the current car by one from its saved
    // level. Kinds without costs (Ability on the first five cars) give all needs 0. The level
    // is not clamped: at the top level it answers for the step beyond.
    static Upgrade GetUpgradeData(UpgradeType upgradeType);

    // Components of each kind the step costs.
    int BrakeNeed() const { return _brakeNeed; }
    int MotorNeed() const { return _motorNeed; }
    int TurboNeed() const { return _turboNeed; }
    int GasolineNeed() const { return _gasolineNeed; }
    int SteelNeed() const { return _steelNeed; }
    int SuspensionNeed() const { return _suspensionNeed; }
    int AmmoNeed() const { return _ammoNeed; }
    int CapsuleNeed() const { return _capsuleNeed; }
    int Need(ComponentType type) const;   // the matching property; 0 outside the eight kinds

private:
    int _brakeNeed = 0;
    int _motorNeed = 0;
    int _turboNeed = 0;
    int _gasolineNeed = 0;
    int _steelNeed = 0;
    int _suspensionNeed = 0;
    int _ammoNeed = 0;
    int _capsuleNeed = 0;
};

}  // namespace game
