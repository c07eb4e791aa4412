#pragma once
// The settings screen's option buttons: each holds one value of its setting, stores it when
// clicked, and every frame shows green when it is the value in force, white otherwise.

#include <glm/vec4.hpp>

#include "game/common/Enums.h"
#include "game/screens/ButtonBehaviour.h"

namespace engine {
class UiImage;
}

namespace game {

class OptionButton : public ButtonBehaviour {
public:
    void Create() override;
    void Frame() override;

    static inline const glm::vec4 ChosenColour{0.0f, 1.0f, 0.0f, 1.0f};  // RGBA 0..1
    static inline const glm::vec4 OtherColour{1.0f, 1.0f, 1.0f, 1.0f};   // RGBA 0..1

protected:
    // Whether the saved setting equals this button's value.
    virtual bool IsChosen() const = 0;

    engine::UiImage* _image = nullptr;  // on the own object
};

// Graphics preset. A value outside 1..4 is stored as VeryLow, as SetQualityLevel does.
class QualityButton final : public OptionButton {
public:
    static constexpr std::string_view StaticTypeName = "QualityButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void ButtonListener() override;

    QualityTypes qualityTypes = QualityTypes::VeryLow;

protected:
    bool IsChosen() const override;
};

// Scenery detail; a level reads it when it is created.
class DetailButton final : public OptionButton {
public:
    static constexpr std::string_view StaticTypeName = "DetailButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void ButtonListener() override;

    DetailType detailType = DetailType::Low;

protected:
    bool IsChosen() const override;
};

// Steering layout; a level reads it when it is created.
class SteeringButton final : public OptionButton {
public:
    static constexpr std::string_view StaticTypeName = "SteeringButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void ButtonListener() override;

    SteeringTypes steeringTypes = SteeringTypes::Wheel;

protected:
    bool IsChosen() const override;
};

}  // namespace game
