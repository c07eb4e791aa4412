/*
 * A click passes the address from the scene data to the app's platform, or does nothing without
 * one.
 */
#include "game/screens/URLRedirect.h"

#include "engine/core/App.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Reflect.h"

namespace game {

void URLRedirect::Reflect(engine::FieldVisitor& f) { f.Field("url", url, {.required = true}); }

void URLRedirect::ButtonListener() {
    if (engine::Platform* platform = GetApp().platform) platform->OpenUrl(url);
}

}  // namespace game
