#pragma once
// A fuel can on the track: the car that drives through it gets `fuel` back (never beyond its
// tank) and the can is gone. Long levels lay these out so that a run's length is the road's,
// not the first tank's; the garage's fuel upgrades decide how far apart they may lie.

#include "game/level/TrackPickup.h"

namespace game {

class FuelCan final : public TrackPickup {
public:
    static constexpr std::string_view StaticTypeName = "FuelCan";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Frame() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Scene data.
    float fuel = 15.0f;  // fuel units given (the HUD's bar is the car's maxFuel)

    bool IsTaken() const { return _taken; }

private:
    bool _taken = false;
};

}  // namespace game
