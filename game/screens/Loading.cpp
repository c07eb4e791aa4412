/*
 * Create picks the picture once, and the first Frame call hands control to SceneLoader.
 */
#include "game/screens/Loading.h"

#include <random>

#include "engine/core/SceneObject.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"
#include "game/screens/SceneLoader.h"

namespace game {

void Loading::Reflect(engine::FieldVisitor& f) { f.Field("sprites", sprites); }

void Loading::Create() {
    _image = Object().GetComponent<engine::UiImage>();
    if (!_image || sprites.empty()) return;
    std::mt19937 random(std::random_device{}());
    // Both ends are inclusive, hence size - 1; the empty check above keeps that from wrapping
    // around.
    std::uniform_int_distribution<size_t> pick(0, sprites.size() - 1);
    _image->sprite = sprites[pick(random)];
}

void Loading::Frame() {
    if (!_isFirstUpdate) return;
    _isFirstUpdate = false;
    SceneLoader::LoaderCallback();
}

}  // namespace game
