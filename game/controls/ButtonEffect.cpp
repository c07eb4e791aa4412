/*
 * Fades a button's image while it is held: Create looks the image up once, and Press and Up write
 * only its alpha, doing nothing if none was found.
 */
#include "game/controls/ButtonEffect.h"

#include <ostream>

#include "engine/core/App.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"

namespace game {

void ButtonEffect::Reflect(engine::FieldVisitor& f) {
    f.Field("alpha", alpha, {.unit = "opacity while held", .min = 0, .max = 1});
}

void ButtonEffect::Create() {
    _image = Object().GetComponent<engine::UiImage>();
    if (!_image && GetApp().log)
        *GetApp().log << TypeName() << " on \"" << Object().Path() << "\": the object has no Image\n";
}

void ButtonEffect::Press() {
    if (_image) _image->color.a = alpha;
}

void ButtonEffect::Up() {
    // Writes full opacity, not the earlier value, so an image that starts translucent is opaque
    // after its first release.
    if (_image) _image->color.a = 1.0f;
}

}  // namespace game
