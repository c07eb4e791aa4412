#pragma once
// What the garage shows of the current car, read from the progress store every frame so an
// upgrade or a change of car shows within one frame: level bars, the lock overlay, the
// ability controls and the car's name.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/common/Enums.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace game {

// One level bar: filled to the saved level of its kind over TotalUpgrade.
class MainPanel final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "MainPanel";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Frame() override;

    UpgradeType upgradeType = UpgradeType::Engine;
    engine::Ref<engine::UiImage> fillImage;  // its fill fraction shows the level
    engine::Ref<engine::Text> topLabel;      // "MAX" at the top level, else "+"; optional
};

// Shows the lock overlay while the current car may not be used yet.
class CarLock final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "CarLock";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Frame() override;

    engine::ObjectRef ui;  // the overlay
    engine::Ref<engine::Text> note;  // says which level opens the car; optional
};

// Switches what only Fustang and KnightRider have, their special ability's controls.
class Lock final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "Lock";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Frame() override;

    std::vector<engine::ObjectRef> activate;  // shown for the two ability cars, hidden for the rest
    std::vector<engine::ObjectRef> disable;   // hidden for the two ability cars, shown for the rest
};

// The current car's name on the Text of its own object, and optionally its place in the row.
class CarNameText final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "CarNameText";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    // Writes the labels only when the car changed, so a frame makes no new strings.
    void Frame() override;

    std::vector<std::string> names;      // element i: the shown name of Vehicles value i + 1
    engine::Ref<engine::Text> indexText;  // "3 / 7"; may be empty

private:
    engine::Text* _text = nullptr;  // on the own object
    int _shown = 0;                 // Vehicles value last written; 0 before the first frame
};

}  // namespace game
