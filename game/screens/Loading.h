#pragma once
// The loading screen: shows one of its pictures at random and, on its first frame, starts
// the load that SceneLoader left pending.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {
class UiImage;
}

namespace game {

class Loading final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "Loading";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void Frame() override;

    std::vector<std::shared_ptr<const engine::Sprite>> sprites;

private:
    engine::UiImage* _image = nullptr;
    bool _isFirstUpdate = true;
};

}  // namespace game
