#include "game/screens/ButtonBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace game {

void ButtonBehaviour::Create() {
    _button = Object().GetComponent<engine::Button>();
    // The button lives on this object, so it cannot outlive the behaviour it calls.
    if (_button) _button->onClick.AddListener([this] { ButtonListener(); });
}

}  // namespace game
