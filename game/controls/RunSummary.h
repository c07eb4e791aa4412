#pragma once
// What a run has come to, for the HUD and the panels that end it: the parts picked up so far
// (PartsShow) and, on the game-over and finish panels, the distance driven and the parts by
// kind (RunSummary). Both read the car's tally of this run, not the saved counts.

#include <map>
#include <string>

#include "game/common/Enums.h"
#include "game/controls/CarReadouts.h"

namespace game {

// Parts of every kind picked up this run, as a whole number.
class PartsShow final : public CarReadout<engine::Text> {
public:
    static constexpr std::string_view StaticTypeName = "PartsShow";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Frame() override;
};

// "412 m driven" and the parts by kind, one line each. The label is rewritten only when a
// figure changes.
class RunSummary final : public CarReadout<engine::Text> {
public:
    static constexpr std::string_view StaticTypeName = "RunSummary";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Frame() override;

    // The label's text: the metres driven, then "PARTS 3: 2 MOTOR, 1 TURBO" in the kinds'
    // order, or "NO PARTS" when the run picked up none.
    static std::string Format(long long metres, const std::map<ComponentType, int>& picked);

private:
    long long _metres = -1;
    int _parts = -1;
};

// Every kind's count added up; kinds with a count below one add nothing.
int TotalParts(const std::map<ComponentType, int>& picked);

}  // namespace game
