#pragma once
// Base of the menu behaviours that act on a click of the UI button on their own object: at
// creation the button is found and ButtonListener registered on it, so a scene only has to
// put the two components side by side.

#include "engine/core/Component.h"

namespace engine {
class Button;
}

namespace game {

class ButtonBehaviour : public engine::Behaviour {
public:
    void Create() override;
    // The click handler. Public so that tests and scripts can click without a pointer.
    virtual void ButtonListener() = 0;

protected:
    engine::Button* _button = nullptr;  // on the own object; none: the behaviour never fires
};

}  // namespace game
