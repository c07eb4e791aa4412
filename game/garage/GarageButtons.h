#pragma once
// The garage's browse and play buttons.

#include <memory>

#include "game/common/Enums.h"
#include "game/screens/ButtonBehaviour.h"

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

// Starts the level chosen in the level picker with the current car; a locked car does nothing.
// Entering the garage also brings up its interstitial advert, called off if the garage goes
// before it shows.
class PlayGameButton final : public ButtonBehaviour {
public:
    static constexpr std::string_view StaticTypeName = "PlayGameButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Create() override;
    void ButtonListener() override;

    // The scene of a level: Level2..Level4 for 2..4, Level1 for any other value.
    static Scenes SceneFor(int level);

protected:
    void OnDestroyed() override;

private:
    std::shared_ptr<GaragePlayInterstitial> _interstitial;
};

}  // namespace game
