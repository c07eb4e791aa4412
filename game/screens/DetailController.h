#pragma once
// Thins out scenery by the detail setting: of its own object's direct children it keeps every
// fourth at Low and every second at Medium (counting from the first) and switches the rest
// off; at High the scene stays as authored. A level is thinned where it is built, before it
// goes live (so the navigation mesh cut there already leaves the missing props out); the
// creation step applies the same choice again, which changes nothing then.

#include "engine/core/Component.h"
#include "engine/core/SceneSystem.h"
#include "game/common/Enums.h"

namespace game {

class DetailController final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "DetailController";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Create() override;
    void Apply(DetailType detail);
    // Reads the setting when a build is asked for; the job thins every controller of the scene.
    static engine::PrepareJob MakePrepareJob();

    static constexpr int LowKeepsEvery = 4;     // children; > 0
    static constexpr int MediumKeepsEvery = 2;  // children; > 0
};

}  // namespace game
