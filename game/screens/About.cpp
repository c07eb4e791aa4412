#include "game/screens/About.h"

#include "engine/core/App.h"
#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "game/screens/SceneLoader.h"

namespace game {

void About::Reflect(engine::FieldVisitor& f) { f.Field("time", time, {.unit = "s", .min = 0}); }

void About::Frame() {
    _timer += GetApp().time.deltaTime;
    const engine::Input* input = GetApp().input;
    // Pressed since the last frame counts too: a quick tap, or a key the game maps to nothing.
    if (input && (input->AnyKey() || input->AnyKeyDown())) SceneLoader::Load(Scenes::Menu);
    else if (_timer > static_cast<float>(time)) SceneLoader::Load(Scenes::Menu);
}

}  // namespace game
