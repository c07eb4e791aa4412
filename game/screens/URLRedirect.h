#pragma once
// A link button: opens `url` in the system's browser, outside the app.

#include <string>

#include "game/screens/ButtonBehaviour.h"

namespace game {

class URLRedirect final : public ButtonBehaviour {
public:
    static constexpr std::string_view StaticTypeName = "URLRedirect";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    // Hands the address to the platform as it is; the platform opens only http and https
    // addresses, so a scene cannot make the button start some other program.
    void ButtonListener() override;

    std::string url;  // http:// or https:// address
};

}  // namespace game
