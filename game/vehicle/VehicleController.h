#pragma once
// One per level: makes the car chosen in the garage the only active one, in the scene's
// earliest set-up phase, and keeps exactly one of the three chase cameras on it, as the saved
// camera position says.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class VirtualCamera;
}

namespace game {

class Vehicle;

class VehicleController final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "VehicleController";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void EarlySetup() override;
    void Frame() override;

    int Index() const { return _index; }

    // Parallel lists: entry i of each camera list is set up for car i.
    std::vector<engine::Ref<engine::VirtualCamera>> tpsCameras;
    std::vector<engine::Ref<engine::VirtualCamera>> rightCameras;
    std::vector<engine::Ref<engine::VirtualCamera>> leftCameras;
    std::vector<engine::Ref<Vehicle>> vehicles;

private:
    int _index = 0;
};

}  // namespace game
