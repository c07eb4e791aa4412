#pragma once
// The developer button of the settings screen, shown only in DebugMode builds: wipes the
// saved progress and settings, or (`upgrade`) fills it so that everything can be tried.

#include "game/screens/ButtonBehaviour.h"

namespace game {

class Delete final : public ButtonBehaviour {
public:
    static constexpr std::string_view StaticTypeName = "Delete";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void ButtonListener() override;

    bool upgrade = false;  // false: delete every saved key; true: the debug fill

    static constexpr int FillCount = 1000;  // components of each kind the fill adds
    static constexpr int FillLevel = 4;     // "LevelValue" the fill stores: all four levels open
};

}  // namespace game
