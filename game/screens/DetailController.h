#pragma once
// Thins out scenery by the detail setting, once when the level is created: of its own
// object's direct children it keeps every fourth at Low and every second at Medium (counting
// from the first) and switches the rest off; at High the scene stays as authored.

#include "engine/core/Component.h"

namespace game {

class DetailController final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "DetailController";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Create() override;

    static constexpr int LowKeepsEvery = 4;     // children; > 0
    static constexpr int MediumKeepsEvery = 2;  // children; > 0
};

}  // namespace game
