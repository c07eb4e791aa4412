/*
 * Totals the parts the car has picked up and, for the summary panel, combines them with the
 * distance driven into a text that is rebuilt only on a change.
 */
#include "game/controls/RunSummary.h"

#include <cctype>

#include <glm/geometric.hpp>

#include "engine/core/EnumNames.h"
#include "engine/ui/Text.h"
#include "game/controls/HudFormat.h"
#include "game/vehicle/Vehicle.h"

namespace game {

int TotalParts(const std::map<ComponentType, int>& picked) {
    int total = 0;
    // A negative count adds nothing, so it cannot cancel out parts of another kind.
    for (const auto& [kind, count] : picked) total += count > 0 ? count : 0;
    return total;
}

void PartsShow::Frame() {
    if (_canShow) SetNumber(*_display, TotalParts(_vehicle->PickedValues()));
}

// Kinds appear in enum order, whatever order they were picked up in. For 120 metres with 2 Brake
// and 1 Turbo, the second line reads "PARTS 3: 2 BRAKE, 1 TURBO".
std::string RunSummary::Format(long long metres, const std::map<ComponentType, int>& picked) {
    std::string text = std::to_string(metres) + " m driven\n";
    const int total = TotalParts(picked);
    if (total == 0) return text + "NO PARTS";
    text += "PARTS " + std::to_string(total) + ":";
    bool first = true;
    for (const auto& [kind, count] : picked) {
        if (count <= 0) continue;
        std::string name(engine::EnumName(kind));
        // toupper is undefined for negative values other than EOF, hence the cast through unsigned
        // char.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        text += (first ? " " : ", ") + std::to_string(count) + " " + name;
        first = false;
    }
    return text;
}

void RunSummary::Frame() {
    if (!_canShow) return;
    // Shown on a panel once the car has stopped or finished: the figures barely change, and
    // the text is rebuilt only when one does.
    const float d = glm::distance(_vehicle->GetTransform().Position(), _vehicle->StartPosition());
    // Rounded before the comparison, so movement within the same whole metre does not rebuild the
    // text.
    const auto metres = static_cast<long long>(RoundHalfEven(d));
    const int parts = TotalParts(_vehicle->PickedValues());
    if (metres == _metres && parts == _parts) return;
    _metres = metres;
    _parts = parts;
    _display->text = Format(metres, _vehicle->PickedValues());
}

}  // namespace game
