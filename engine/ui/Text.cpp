/*
 * Passes the label's settings to a FieldVisitor, with those from ReflectGraphic after the text;
 * the font cache is left out, being run-time state.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/UiFont.h"

namespace engine {

void Text::Reflect(FieldVisitor& f) {
    f.Field("text", text);
    ReflectGraphic(f);
    f.Field("fontSize", fontSize, {.unit = "canvas units", .min = 1, .max = 400});
    f.Field("alignment", alignment);
    f.Field("verticalAlignment", verticalAlignment);
    f.Field("bold", bold);
    f.Field("font", font, {.unit = "path of a TrueType file; empty for the default"});
}

}  // namespace engine
