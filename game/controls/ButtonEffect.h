#pragma once
// Base of the held touch buttons: they act on pointer down and up on their own object, and
// show being held by the opacity of the image on that object.

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class UiImage;
}

namespace game {

class ButtonEffect : public engine::Behaviour, public engine::PointerHandler {
public:
    void Reflect(engine::FieldVisitor& f) override;
    // Finds the image; subclasses that override it call it first.
    void Create() override;

    // The image at opacity `alpha` (held) or fully opaque (let go), its colour kept.
    void Press();
    void Up();

    float alpha = 0.75f;  // image opacity while held, 0..1

protected:
    engine::UiImage* _image = nullptr;  // on the button's own object; required
};

}  // namespace game
