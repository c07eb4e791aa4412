/*
 * A click on this button either wipes the whole preference store or tops up each component kind,
 * opens each listed car and stores the level value, as the `upgrade` flag selects.
 */
#include "game/screens/Delete.h"

#include <algorithm>
#include <limits>

#include "engine/core/App.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Reflect.h"
#include "game/progress/GameController.h"

namespace game {

void Delete::Reflect(engine::FieldVisitor& f) { f.Field("upgrade", upgrade); }

void Delete::Create() {
    // The base step finds the button and registers the click; without it ButtonListener would
    // never fire.
    ButtonBehaviour::Create();
    Object().SetActive(GameController::DebugMode);
}

void Delete::ButtonListener() {
    engine::PrefsStore* prefs = GetApp().prefs;
    if (!upgrade) {
        if (prefs) prefs->DeleteAll();
        return;
    }
    GameController::SaveBatch batch;   // the whole fill, or none of it
    for (const engine::EnumEntry& kind : DescribeEnum(ComponentType{}).entries) {
        const auto type = static_cast<ComponentType>(kind.value);
        // Saturates, so pressing it very often cannot wrap a count round to negative.
        const long long sum = static_cast<long long>(GameController::ComponentCount(type)) + FillCount;
        // With 2147483000 saved, the sum 2147484000 exceeds the int maximum, so 2147483647 is
        // stored.
        GameController::SetComponentCount(
            type, static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max())));
    }
    for (const engine::EnumEntry& car : DescribeEnum(Vehicles{}).entries)
        GameController::OpenCar(static_cast<Vehicles>(car.value));
    // Written straight to the store, so without one this step is skipped.
    if (prefs) prefs->SetInt(GameController::LevelValueKey, FillLevel);
}

}  // namespace game
