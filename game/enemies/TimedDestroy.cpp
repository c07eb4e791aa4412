/*
 * Adds up frame time and destroys its own object once the sum reaches delay, so a delay of 0 acts
 * on the first frame.
 */
#include "game/enemies/TimedDestroy.h"

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Reflect.h"

namespace game {

void TimedDestroy::Reflect(engine::FieldVisitor& f) { f.Field("delay", delay, {.unit = "s", .min = 0}); }

void TimedDestroy::Frame() {
    _elapsed += GetApp().time.deltaTime;
    if (_elapsed >= delay && !Object().IsDestroyed()) GetScene().Destroy(Object());
}

}  // namespace game
