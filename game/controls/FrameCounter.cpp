/*
 * Shows or hides the counter object from a saved setting and prints a frame rate on its label. The
 * two behaviours share no state; FPS polls the setting every frame, so a change takes effect
 * without any notification.
 */
#include "game/controls/FrameCounter.h"

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Text.h"
#include "game/controls/HudFormat.h"
#include "game/progress/GameController.h"

namespace game {

void FPS::Reflect(engine::FieldVisitor& f) { f.Field("fpsCounter", fpsCounter, {.required = true}); }

void FPS::Frame() {
    engine::SceneObject* counter = fpsCounter.Get();
    if (!counter) return;
    const engine::PrefsStore* prefs = GetApp().prefs;
    const bool on = prefs && prefs->GetInt(GameController::FpsCounterKey, 0) != 0;
    if (counter->ActiveSelf() != on) counter->SetActive(on);
}

void FPSCounter::Create() { _label = Object().GetComponent<engine::Text>(); }

void FPSCounter::Frame() {
    const engine::Time& time = GetApp().time;
    _timer += time.deltaTime;
    if (_timer <= RefreshTime) return;
    // Unscaled time gives the real rate at any time scale: 0.016 s shows 63. A zero frame time
    // would divide by zero.
    if (_label && time.unscaledDeltaTime > 0.0f)
        SetNumber(*_label, static_cast<long long>(std::ceil(1.0f / time.unscaledDeltaTime)));
    _timer = 0.0f;
}

}  // namespace game
