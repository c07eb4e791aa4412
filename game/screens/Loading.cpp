#include "game/screens/Loading.h"

#include "engine/scene/Reflect.h"
#include "game/screens/SceneLoader.h"

namespace game {

void Loading::Reflect(engine::FieldVisitor&) {}

void Loading::Create() {}

void Loading::Frame() {
    if (!_isFirstUpdate) return;
    _isFirstUpdate = false;
    SceneLoader::LoaderCallback();
}

}  // namespace game
