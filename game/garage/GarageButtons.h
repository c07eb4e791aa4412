#pragma once
// The garage's browse and play buttons.

#include <memory>

#include "engine/core/Ref.h"
#include "game/common/Enums.h"
#include "game/screens/ButtonBehaviour.h"

namespace engine {
class Text;
}

namespace game {

class GaragePlayInterstitial;

// One step through the cars; GarageController wraps past either end on its next frame.
class LeftAndRightButton final : public ButtonBehaviour {
public:
    static constexpr std::string_view StaticTypeName = "LeftAndRightButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void ButtonListener() override;

    bool left = false;  // true: the previous car; false: the next
};

// Starts the level chosen in the level picker with the current car. On a locked car it shows
// `lockedMessage` instead, saying which level opens the car, until `messageSeconds` have gone
// or another car is browsed. Entering the garage also brings up its interstitial advert,
// called off if the garage goes before it shows.
class PlayGameButton final : public ButtonBehaviour {
public:
    static constexpr std::string_view StaticTypeName = "PlayGameButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void Frame() override;
    void ButtonListener() override;

    engine::Ref<engine::Text> lockedMessage;  // hidden until needed; optional
    float messageSeconds = 3.0f;              // s of unscaled time it stays up

    // The scene of a level: Level2..Level4 for 2..4, Level1 for any other value.
    static Scenes SceneFor(int level);

protected:
    void OnDestroyed() override;

private:
    std::shared_ptr<GaragePlayInterstitial> _interstitial;
    float _messageLeft = 0.0f;
    int _messageCar = 0;
};

}  // namespace game
