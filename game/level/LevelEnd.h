#pragma once
// The finish volume of a level: the car's first entry records the finished level and shows
// the end screen; later entries do nothing.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class LevelEnd final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "LevelEnd";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Scene data: the end screen, inactive until the finish. Left empty, the finish is still
    // recorded and nothing is shown.
    engine::ObjectRef endScreenCanvas;

    bool Finished() const { return _onlyOne; }

private:
    bool _onlyOne = false;  // the finish has been handled
};

}  // namespace game
