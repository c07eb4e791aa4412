#pragma once
// A text label drawn inside its element's rectangle. No wrapping: '\n' starts a new line;
// text wider than the rectangle runs over its edges.

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiEnums.h"

namespace engine {

struct UiFont;

class Text final : public Graphic {
public:
    static constexpr std::string_view StaticTypeName = "Text";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;

    Text() { raycastTarget = false; }  // labels let pointers through to what they label

    std::string text;
    float fontSize = 24.0f;  // canvas units (em size), 1..400
    TextAlign alignment = TextAlign::Left;
    VerticalAlign verticalAlignment = VerticalAlign::Middle;
    bool bold = false;
    // TrueType file; empty uses the UI's default (DejaVu Sans), whose bold face `bold` picks.
    // A file named here is used as it is, bold or not.
    std::string font;

    // --- kept by the UiSystem: the baked font last used, so lookups happen on change only ---
    struct FontCache {
        std::shared_ptr<const UiFont> font;
        std::string path;  // file it was baked from
        int bakeSize = 0;
        bool failed = false;  // this path and size could not be loaded; not retried
    };
    FontCache& Cache() { return _cache; }

private:
    FontCache _cache;
};

}  // namespace engine
