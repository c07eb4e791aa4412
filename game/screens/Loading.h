#pragma once
// The loading screen: shows one of its pictures at random and, on its first frame, starts
// the load that SceneLoader left pending.

#include "engine/core/Component.h"

namespace game {

class Loading final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "Loading";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void Frame() override;

private:
    bool _isFirstUpdate = true;
};

}  // namespace game
